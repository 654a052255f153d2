// Line assembly, checksums, the three sentences and their events, one
// behaviour per row: the chunks a read would return, then what the store and
// the windows show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ParserHarness.h"
#include "gps/GpsMessages.h"

namespace {

using gpstest::Line;
using gpstest::ParserHarness;
using gpstest::Sentence;
using gpstest::StoreView;

// The sample sentence spelled out whole, 65 characters from "$" to its checksum 47. The rows cut
// it by position: substr(1) loses the "$", dropping the last two characters loses the checksum
// digits, and substr(11) goes on after "$GPGGA,1235". A change to its text moves those cuts and
// the lengths worked out from kGga.size().
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
// The same sentence without "$", "*" and checksum, for rows that put a damaged frame round it.
const std::string kGgaBody = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
// Its time is one second after the sample GGA's, so the stored time tells which of the two came
// last.
const std::string kRmcBody = "GPRMC,123520,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W";

// Blocks must be empty or begin with a comma, as it is appended straight after the count in view.
// Gsv(1, 1, 1, Blocks(5, 1)) gives the body "GPGSV,1,1,1,5,15,105,25", to which Line adds the
// frame and the checksum.
std::string Gsv(int count, int number, int inView, const std::string& blocks)
{
    return Line("GPGSV," + std::to_string(count) + "," + std::to_string(number) + "," +
                std::to_string(inView) + blocks);
}

// Four satellites numbered from first, each with distinct figures.
std::string Blocks(int first, int n)
{
    // Each figure is the satellite's number plus a fixed offset, so a value stored in the wrong
    // field or slot shows. Number 21 gets elevation 31, azimuth 121 and signal 41.
    std::string text;
    for (int prn = first; prn < first + n; ++prn)
        text += "," + std::to_string(prn) + "," + std::to_string(prn + 10) + "," +
                std::to_string(prn + 100) + "," + std::to_string(prn + 20);
    return text;
}

struct Case {
    const char* name;
    // Each entry starts a new read, so a break between entries is a break between reads. Entries
    // longer than kReadChunk are split further.
    std::vector<std::string> chunks;
    bool paused;
    // Order and number both count: an event too many fails the row as surely as a missing one.
    std::vector<unsigned> events;  // to the sentence-event window, in order
    int rmcSeen;
    // A plain function pointer, so a row's lambda cannot capture anything; it sees the copied
    // store and the constants of this file.
    void (*check)(const StoreView& store);
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Shared by the rows whose last accepted sentence is kGga, whatever way its bytes arrived.
void SampleGgaStored(const StoreView& s)
{
    EXPECT_STREQ(s.time, "12:35:19");
    EXPECT_NEAR(s.altitude, 545.4, 1e-4);
    // 545.4 has no exact binary form, so the nearest float and the nearest double differ. The
    // exact comparison fails if the altitude is ever read in double precision, which the tolerance
    // of the line before would let through.
    EXPECT_EQ(s.altitude, static_cast<double>(545.4f)) << "a 32-bit float, as %f reads it";
}

// The rows are built at start-up from kGga, kGgaBody and kRmcBody. Objects in one source file are
// initialised in the order of their definitions, so those strings must stay above this table.
const Case kCases[] = {
    {"sample_gga", {kGga + "\r\n"}, false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         SampleGgaStored(s);
         EXPECT_EQ(s.badChecksums, 0);
         EXPECT_EQ(s.badMessages, 0);
     }},
    {"gga_wrong_checksum_counted_not_stored",
     {kGga.substr(0, kGga.size() - 2) + "48\r\n"}, false, {}, 0,
     [](const StoreView& s) {
         // Empty text and a zero altitude are what a fresh store shows, so the sentence has left
         // no trace but the counter.
         EXPECT_STREQ(s.time, "");
         EXPECT_EQ(s.altitude, 0.0);
         EXPECT_EQ(s.badChecksums, 1);
     }},
    {"damaged_rmc_with_shifted_fields_changes_nothing",
     // The date slid into the speed field: 121007 knots.
     {Line(kRmcBody), "$GPRMC,123521,A,4807.0380,N,01131.0000,E,121007,,,*6A\r\n"}, false, {WM_GPS_RMC}, 1,
     [](const StoreView& s) {
         // All values are still those of kRmcBody. The second sentence fails on its checksum
         // before any field is stored, and it raises neither an RMC event nor a notice to the
         // other window.
         EXPECT_STREQ(s.time, "12:35:20");
         EXPECT_STREQ(s.date, "23/03/94");
         // Knots to metres per second: 22.4 * 1852 / 3600 is about 11.52. The comparison is exact,
         // so the figure starts as a float and is multiplied before it is divided; another order
         // could round differently.
         EXPECT_EQ(s.speedMps, static_cast<double>(22.4f) * 1852.0 / 3600.0);
         EXPECT_EQ(s.badChecksums, 1);
     }},
    {"gga_without_star_ignored_uncounted", {"$" + kGgaBody + "\r\n"}, false, {}, 0,
     [](const StoreView& s) {
         // Without a star there is nothing to check the line against, so it is passed over and
         // neither counter moves.
         EXPECT_STREQ(s.time, "");
         EXPECT_EQ(s.badMessages, 0);
         EXPECT_EQ(s.badChecksums, 0);
     }},
    {"gga_without_dollar_is_a_bad_message", {kGga.substr(1) + "\r\n"}, false, {}, 0,
     [](const StoreView& s) {
         EXPECT_STREQ(s.time, "");
         // A line with a star but no "$" counts here and not as a checksum error, although the
         // digits after its star are right for the text.
         EXPECT_EQ(s.badMessages, 1);
         EXPECT_EQ(s.badChecksums, 0);
     }},
    {"checksum_without_digits_reads_as_ff", {"$" + kGgaBody + "*\r\n"}, false, {}, 0,
     [](const StoreView& s) {
         // The sentence's sum is 47, so the value read from the missing digits does not match and
         // the line is counted like any other wrong checksum.
         EXPECT_EQ(s.badChecksums, 1);
         EXPECT_STREQ(s.time, "");
     }},
    {"checksum_in_lower_case", {"$GPGGA,010208,,,,,,,,1.5,M,,,,*3a\r\n"}, false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         EXPECT_EQ(s.badChecksums, 0);
         EXPECT_EQ(s.altitude, 1.5);
     }},
    {"sentence_split_inside_time_field", {"$GPGGA,1235", kGga.substr(11) + "\r\n"}, false,
     {WM_GPS_GGA}, 0, SampleGgaStored},
    {"cr_and_lf_in_different_reads", {kGga + "\r", "\n"}, false, {WM_GPS_GGA}, 0, SampleGgaStored},
    {"two_sentences_in_one_chunk_in_order",
     {Line("GPGGA,123519,,,,,,,,545.4,M,,,,") + Line("GPRMC,123520,A,,,,,1.5,,,,")}, false,
     {WM_GPS_GGA, WM_GPS_RMC}, 1,
     [](const StoreView& s) {
         EXPECT_STREQ(s.time, "12:35:20") << "the RMC came second";
         // The RMC carries no altitude, so the one from the GGA before it has to survive.
         EXPECT_NEAR(s.altitude, 545.4, 1e-4);
     }},
    {"zero_byte_ends_the_chunk", {kGga + "\r\n" + std::string(1, '\0') + "x*\r\n"}, false,
     {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         SampleGgaStored(s);
         // The text after the zero byte has a star and no "$", the form that counts as a bad
         // message, so a count of zero shows that it was not read.
         EXPECT_EQ(s.badMessages, 0) << "the line after the zero byte never arrived";
     }},
    {"other_talker_checked_but_ignored",
     {Line("GNRMC,123520,A,4807.0380,N,01131.0000,E,1.0,2.0,230394,,"),
      "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*47\r\n"},
     false, {}, 0,
     [](const StoreView& s) {
         // The harness reads GPS alone by default. The GNRMC has a right checksum and is ignored
         // without being counted, while the GPVTG is counted although its type is not one that is
         // stored: the checksum is tested before the sentence type matters.
         EXPECT_EQ(s.badChecksums, 1) << "only the VTG's checksum is wrong";
         EXPECT_STREQ(s.time, "");
         EXPECT_FALSE(s.fix);
     }},
    {"rmc_stored",
     {Line(kRmcBody)}, false, {WM_GPS_RMC}, 1,
     [](const StoreView& s) {
         EXPECT_STREQ(s.time, "12:35:20");
         EXPECT_STREQ(s.date, "23/03/94");
         EXPECT_STREQ(s.lat, "48 07.0380N");
         EXPECT_STREQ(s.lon, "011 31.0000E");
         EXPECT_TRUE(s.fix);
         // The time stays the number written in the sentence, hours, minutes and seconds run
         // together; it is not a count of seconds since midnight.
         EXPECT_EQ(s.utc, 123520.0);
         EXPECT_EQ(s.speedMps, static_cast<double>(22.4f) * 1852.0 / 3600.0);
         EXPECT_EQ(s.course, static_cast<double>(84.4f));
     }},
    {"rmc_short_fields_padded_with_blanks",
     {Line("GPRMC,1235,A,4807.0,N,0113,W,1,2,2303,,")}, false, {WM_GPS_RMC}, 1,
     [](const StoreView& s) {
         // Missing characters become blanks and the texts keep their width: "0113" fills three
         // degree places and one minute place, and six blanks follow before the hemisphere letter.
         // A short field is accepted and does not drop the sentence.
         EXPECT_STREQ(s.time, "12:35:  ");
         EXPECT_STREQ(s.date, "23/03/  ");
         EXPECT_STREQ(s.lat, "48 07.0   N");
         EXPECT_STREQ(s.lon, "011 3      W");
     }},
    {"rmc_void_with_empty_fields_keeps_speed_and_course",
     {Line(kRmcBody), Line("GPRMC,123521,V,,,,,,,230394,,")}, false, {WM_GPS_RMC, WM_GPS_RMC}, 2,
     [](const StoreView& s) {
         EXPECT_FALSE(s.fix);
         // Empty text fields overwrite the old position with blanks, 11 characters for latitude
         // and 12 for longitude, whereas the empty speed and course leave the earlier numbers
         // alone.
         EXPECT_STREQ(s.lat, "           ");
         EXPECT_STREQ(s.lon, "            ");
         EXPECT_EQ(s.speedMps, static_cast<double>(22.4f) * 1852.0 / 3600.0);
         EXPECT_EQ(s.course, static_cast<double>(84.4f));
     }},
    {"rmc_empty_status_keeps_the_last_letter",
     {Line(kRmcBody), Line("GPRMC,123521,,,,,,,,,,")}, false, {WM_GPS_RMC, WM_GPS_RMC}, 2,
     [](const StoreView& s) {
         // The "A" of the first RMC still holds because the status field is empty, yet the empty
         // date in the same sentence is blanked.
         EXPECT_TRUE(s.fix);
         EXPECT_STREQ(s.time, "12:35:21");
         EXPECT_STREQ(s.date, "  /  /  ");
     }},
    {"not_a_number_is_unknown_for_its_field_only",
     {Line(kRmcBody) + kGga + "\r\n",
      Line("GPRMC,123521,A,4807.0400,N,01131.0000,E,nan,inf,230394,,") +
          Line("GPGGA,123521,4807.040,N,01131.000,E,1,08,0.9,NaN,M,46.9,M,,") +
          Line("GPRMC,123522,A,4807.0420,N,01131.0000,E,1e50,-nan,230394,,")},
     false, {WM_GPS_RMC, WM_GPS_GGA, WM_GPS_RMC, WM_GPS_GGA, WM_GPS_RMC}, 3,
     [](const StoreView& s) {
         // Five sentences give five events: a value that is not a finite number costs its own
         // field only, unlike a finite one out of range, which drops the sentence. 1e50 belongs to
         // the first kind, since it is too large for a float.
         EXPECT_STREQ(s.time, "12:35:22") << "each fix is taken";
         EXPECT_STREQ(s.lat, "48 07.0420N");
         EXPECT_EQ(s.speedMps, static_cast<double>(22.4f) * 1852.0 / 3600.0);
         EXPECT_EQ(s.course, static_cast<double>(84.4f));
         EXPECT_NEAR(s.altitude, 545.4, 1e-4);
     }},
    {"rmc_midnight_stored_as_zero",
     {Line(kRmcBody), Line("GPRMC,000000.000,A,4807.0380,N,01131.0000,E,1.0,2.0,240394,,")},
     false, {WM_GPS_RMC, WM_GPS_RMC}, 2,
     [](const StoreView& s) {
         // A fresh store holds 0.0 too, so the RMC fed first puts 123520 there and makes the zero
         // proof of a write.
         EXPECT_EQ(s.utc, 0.0);
         EXPECT_STREQ(s.time, "00:00:00");
     }},
    {"rmc_fractional_time_is_a_float",
     {Line("GPRMC,235959.99,A,4807.0380,N,01131.0000,E,1.0,2.0,240394,,")}, false, {WM_GPS_RMC}, 1,
     [](const StoreView& s) { EXPECT_EQ(s.utc, static_cast<double>(235959.99f)); }},
    {"paused_only_rmc_seen_goes_out",
     {kGga + "\r\n", Line(kRmcBody), Gsv(1, 1, 1, Blocks(5, 1))}, true, {}, 1,
     [](const StoreView& s) {
         // The pause holds back the sentence events, hence the empty list, but not the RMC notice
         // to the other window and not the storing.
         EXPECT_STREQ(s.time, "12:35:20") << "the store stays current while paused";
         EXPECT_EQ(s.sats[0].prn, 5);
     }},
    {"gsv_nine_satellites",
     {Gsv(3, 1, 12, Blocks(1, 4)), Gsv(3, 2, 12, Blocks(5, 4)), Gsv(3, 3, 12, Blocks(9, 4)),
      Gsv(3, 1, 9, Blocks(21, 4)), Gsv(3, 2, 9, Blocks(25, 4)), Gsv(3, 3, 9, Blocks(29, 1))},
     false, {WM_GPS_GSV, WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         // Six sentences give two events, one for the last message of each group. The first group
         // fills all twelve slots, so that the smaller second one has something to clear.
         EXPECT_EQ(s.inView, 9);
         for (int i = 0; i < 9; ++i) {
             EXPECT_EQ(s.sats[i].prn, 21 + i);
             EXPECT_EQ(s.sats[i].elevation, 31 + i);
             EXPECT_EQ(s.sats[i].azimuth, 121 + i);
             EXPECT_EQ(s.sats[i].snr, 41 + i);
         }
         for (int i = 9; i < 12; ++i) {
             EXPECT_EQ(s.sats[i].prn, 0) << "message 1 emptied slot " << i;
             // Slot 9 held satellite 10 of the first group with elevation 20, which is 11 + 9. A
             // slot with number 0 may thus carry old figures, so readers must look at the number
             // first.
             EXPECT_EQ(s.sats[i].elevation, 11 + i) << "only the number is cleared";
         }
     }},
    {"gsv_eight_satellites_last_message_has_four",
     {Gsv(2, 1, 8, Blocks(1, 4)), Gsv(2, 2, 8, Blocks(5, 4))}, false, {WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         // Message 2 of 2 starts at slot 4, so its fourth block lands in slot 7: satellite 8 with
         // signal 28.
         EXPECT_EQ(s.sats[7].prn, 8);
         EXPECT_EQ(s.sats[7].snr, 28);
         EXPECT_EQ(s.sats[8].prn, 0);
     }},
    {"gsv_snr_above_100_stored_as_101",
     {Gsv(1, 1, 3, ",01,40,083,120,02,17,308,100,03,07,344,101")}, false, {WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         // 101 stands for everything above 100: 120 becomes 101, while 100 and 101 stay as they
         // are.
         EXPECT_EQ(s.sats[0].snr, 101);
         EXPECT_EQ(s.sats[1].snr, 100);
         EXPECT_EQ(s.sats[2].snr, 101);
     }},
    {"gsv_values_out_of_range_are_brought_in_or_lose_their_place",
     {"$GPGSV,1,1,01,05,40,083,-9000000*56\r\n", "$GPGSV,1,1,01,05,-2147483648,090,40*68\r\n",
      Gsv(2, 2, 8, ",09,-3,360,20,10,91,10,30,11,45,361,31,-12,45,10,30")},
     false, {WM_GPS_GSV, WM_GPS_GSV, WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         // The three sentences each close their group, hence three events. The last is message 2,
         // so it fills slots 4 to 7 and leaves slot 0 to the sentence before it.
         EXPECT_EQ(s.sats[0].prn, 5) << "an elevation far below the horizon";
         EXPECT_EQ(s.sats[0].snr, 40);
         EXPECT_EQ(s.sats[0].elevation, kNoPosition);
         // The azimuth of 090 is in range by itself but goes with the elevation: a position is
         // kept as a pair or not at all. The number and the signal stay.
         EXPECT_EQ(s.sats[0].azimuth, kNoPosition);
         EXPECT_EQ(s.sats[4].prn, 9);
         EXPECT_EQ(s.sats[4].elevation, 0) << "just below the horizon counts as on it";
         // An azimuth of 360 is stored as 0, the same direction.
         EXPECT_EQ(s.sats[4].azimuth, 0);
         EXPECT_EQ(s.sats[5].prn, 10) << "elevation 91";
         EXPECT_EQ(s.sats[5].snr, 30);
         EXPECT_EQ(s.sats[5].elevation, kNoPosition);
         EXPECT_EQ(s.sats[5].azimuth, kNoPosition);
         EXPECT_EQ(s.sats[6].prn, 11) << "azimuth 361";
         EXPECT_EQ(s.sats[6].snr, 31);
         EXPECT_EQ(s.sats[6].elevation, kNoPosition);
         EXPECT_EQ(s.sats[6].azimuth, kNoPosition);
         EXPECT_EQ(s.sats[7].prn, 0) << "a negative number";
     }},
    {"gsv_negative_snr_is_no_signal",
     {"$GPGSV,1,1,01,05,40,083,-9000000*56\r\n"}, false, {WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         EXPECT_EQ(s.sats[0].prn, 5);
         EXPECT_EQ(s.sats[0].snr, 0);
     }},
    {"gsv_empty_snr_keeps_the_slot_value",
     {Gsv(1, 1, 1, ",07,40,083,35"), Gsv(1, 1, 1, ",07,41,084,")}, false, {WM_GPS_GSV, WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         EXPECT_EQ(s.sats[0].elevation, 41);
         // The signal belongs to the slot: the new elevation of 41 is taken, and the 35 left there
         // by the sentence before stays because the field is empty.
         EXPECT_EQ(s.sats[0].snr, 35);
     }},
    {"gsv_missing_blocks_reread_the_last_piece",
      // No comma is left after the first block, so the next reads all return
     // the checksum text "45" and scan it as a number.
     {"$GPGSV,1,1,02,07,40,083,35*45\r\n"}, false, {WM_GPS_GSV}, 0,
     [](const StoreView& s) {
         EXPECT_EQ(s.badChecksums, 0);
         EXPECT_EQ(s.sats[0].prn, 7);
         // The expected 45 is this sentence's own checksum, so any change to its text changes this
         // number and the signal below as well.
         EXPECT_EQ(s.sats[1].prn, 45);
         EXPECT_EQ(s.sats[1].snr, 45);
     }},
    {"gsv_message_beyond_the_table_keeps_the_store_whole",
     {Line(kRmcBody), kGga + "\r\n", Gsv(8, 8, 32, Blocks(61, 4)), Gsv(9, 9, 36, Blocks(71, 4)),
      Gsv(3, 0, 12, Blocks(81, 4)), Gsv(3, -1, 12, Blocks(91, 4))},
     false, {WM_GPS_RMC, WM_GPS_GGA, WM_GPS_GSV, WM_GPS_GSV}, 1,
     [](const StoreView& s) {
         // At four satellites a message, message 8 would start at slot 28 and messages 0 and -1
         // before the first slot, all outside the twelve shown. The position, altitude and date
         // are compared to catch a write that strays into other fields. Messages 8 of 8 and 9 of 9
         // still raise their event, as the number equals the count.
         EXPECT_STREQ(s.lat, "48 07.0380N");
         EXPECT_STREQ(s.lon, "011 31.0000E");
         EXPECT_NEAR(s.altitude, 545.4, 1e-4);
         EXPECT_STREQ(s.date, "23/03/94");
         for (const SatInfo& sat : s.sats)
             EXPECT_EQ(sat.prn, 0);
     }},
    {"line_of_165_characters_is_used",
     {kGga + "," + std::string(165 - kGga.size() - 1, 'x') + "\r\n"}, false, {WM_GPS_GGA}, 0,
     SampleGgaStored},
    {"line_of_166_characters_is_discarded_but_not_what_follows",
     {kGga + "," + std::string(166 - kGga.size() - 1, 'x') + "\r\n" +
      Line("GPGGA,123600,,,,,,,,12.5,M,,,,")},
     false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         // With the row before, this pins the limit: 165 characters are used, 166 are not, even
         // though a whole valid sentence stands at the start of the line. The discarding ends with
         // that line's end.
         EXPECT_STREQ(s.time, "12:36:00") << "only the sentence after the long line was used";
         EXPECT_EQ(s.altitude, 12.5);
         EXPECT_EQ(s.badChecksums, 0);
     }},
    {"bare_lf_ends_a_line_like_cr_lf",
     {Sentence("GPGGA,123600,,,,,,,,12.5,M,,,,") + "\n" + kGga + "\n"}, false,
     {WM_GPS_GGA, WM_GPS_GGA}, 0, SampleGgaStored},
    {"bare_lf_at_the_start_of_a_read_ends_the_carried_line",
     {kGga, "\n"}, false, {WM_GPS_GGA}, 0, SampleGgaStored},
    {"lone_cr_ends_no_line",
     {kGga + "\r" + kGga + "\r"}, false, {}, 0,
     [](const StoreView& s) { EXPECT_STREQ(s.time, ""); }},
    {"line_of_165_characters_with_bare_lf_is_used",
     {kGga + "," + std::string(165 - kGga.size() - 1, 'x') + "\n"}, false, {WM_GPS_GGA}, 0,
     SampleGgaStored},
    {"line_of_166_characters_with_bare_lf_is_discarded_but_not_what_follows",
     {kGga + "," + std::string(166 - kGga.size() - 1, 'x') + "\n" +
      Sentence("GPGGA,123600,,,,,,,,12.5,M,,,,") + "\n"},
     false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         // The limit counts characters before the line end, so it is the same with LF alone as
         // with CR LF.
         EXPECT_STREQ(s.time, "12:36:00") << "only the sentence after the long line was used";
         EXPECT_EQ(s.altitude, 12.5);
     }},
    {"long_line_in_several_reads_with_bare_lf_is_discarded",
     {kGga + std::string(60, 'x'), std::string(60, 'y'), std::string(60, 'z') + "\n" + kGga + "\n"},
     false, {WM_GPS_GGA}, 0, SampleGgaStored},
    {"text_without_line_end_overflowing_the_carry_is_discarded",
     {std::string(80, 'x'), std::string(80, 'y'), std::string(80, '*'), "\r", "\n" + kGga + "\r\n"},
     false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         SampleGgaStored(s);
         // The junk ends in stars and has no "$", so parsing it would raise this counter. Its CR
         // and LF come in different reads, and the sentence after the LF must still start cleanly.
         EXPECT_EQ(s.badMessages, 0) << "the junk line was dropped, not parsed";
     }},
    {"over_long_line_with_star_in_reach_is_parsed",
     {kGga + std::string(40, '#') + "\r\n"}, false, {WM_GPS_GGA}, 0,
     [](const StoreView& s) {
         // The line has 105 characters, but its star is the 63rd, near enough to the start to be
         // found; the text after the two checksum digits is ignored.
         SampleGgaStored(s);
         EXPECT_EQ(s.badChecksums, 0);
     }},
    {"over_long_line_with_star_out_of_reach_is_dropped_uncounted",
     {"$GPGGA,123519," + std::string(90, '0') + "*00\r\n"}, false, {}, 0,
     [](const StoreView& s) {
         // Here the star comes after 104 characters. It is not found, so the line is treated like
         // one without a star and neither counter moves.
         EXPECT_STREQ(s.time, "");
         EXPECT_EQ(s.badChecksums, 0);
         EXPECT_EQ(s.badMessages, 0);
     }},
};

class ParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParserCases, StoreAndEvents)
{
    const Case& c = GetParam();
    // A new harness for each row, so the counters start at zero and no slot holds figures from
    // another row.
    ParserHarness h;
    // A row's text longer than one read arrives in reads of 82 bytes.
    for (const std::string& text : c.chunks)
        h.FeedInChunks(text, kReadChunk, c.paused);
    EXPECT_EQ(h.updates.Ids(), c.events);
    EXPECT_EQ(h.rmcSeen.Count(WM_GPS_RMC_SEEN), c.rmcSeen);
    // The total equals the count of notices, so nothing of another kind may reach this window.
    EXPECT_EQ(h.rmcSeen.Messages().size(), static_cast<std::size_t>(c.rmcSeen));
    c.check(StoreView::Of(h.gps));
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores only, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Parser, ParserCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A GGA or RMC whose value lies outside its range is dropped whole: the
// store stays as the sentence before left it and no event goes out. Values
// just inside the bounds are taken.
struct RangeCase {
    const char* name;
    // Written without "$" and checksum, which Line adds. The checksum is therefore right in each
    // row, and only the value itself can get the sentence dropped.
    const char* body;  // follows kRmcBody, or the sample GGA when it is a GGA
    // A row marked true must differ from the sentences fed before it in some stored value, because
    // the test also expects the store to change.
    bool taken;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Where a bound matters, a value on or just inside it stands beside one beyond it: course 360.0 is
// taken and 361.0 is not, latitude 9000.0000 is taken and 9000.0010 is not. The RMC rows carry a
// time other than kRmcBody's, so one taken by mistake shows in the store.
const RangeCase kRangeCases[] = {
    {"speed_beyond_any_vehicle", "GPRMC,123521,A,4807.0380,N,01131.0000,E,121007,084.4,230394,,", false},
    {"speed_negative", "GPRMC,123521,A,4807.0380,N,01131.0000,E,-0.5,084.4,230394,,", false},
    {"speed_just_below_the_bound", "GPRMC,123521,A,4807.0380,N,01131.0000,E,999.9,084.4,230394,,", true},
    {"course_above_360", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,361.0,230394,,", false},
    {"course_negative", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,-1.0,230394,,", false},
    {"course_of_360", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,360.0,230394,,", true},
    {"rmc_hour_24", "GPRMC,243521,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"rmc_minute_60", "GPRMC,126021,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"rmc_second_61", "GPRMC,123561,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"rmc_leap_second", "GPRMC,235960,A,4807.0380,N,01131.0000,E,022.4,084.4,231294,,", true},
    {"rmc_time_not_digits", "GPRMC,12a521,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"rmc_time_with_text_after", "GPRMC,123521.00x,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"day_0", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,084.4,000394,,", false},
    {"day_32", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,084.4,320394,,", false},
    {"month_13", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,084.4,231394,,", false},
    {"date_too_long", "GPRMC,123521,A,4807.0380,N,01131.0000,E,022.4,084.4,2303941,,", false},
    {"latitude_91_degrees", "GPRMC,123521,A,9107.0380,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"latitude_past_the_pole", "GPRMC,123521,A,9000.0010,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"latitude_at_the_pole", "GPRMC,123521,A,9000.0000,S,01131.0000,E,022.4,084.4,230394,,", true},
    {"latitude_minute_60", "GPRMC,123521,A,4860.0000,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"latitude_without_point_shifted", "GPRMC,123521,A,480703,N,01131.0000,E,022.4,084.4,230394,,", false},
    {"latitude_hemisphere_not_a_letter_of_it", "GPRMC,123521,A,4807.0380,E,01131.0000,E,022.4,084.4,230394,,",
     false},
    {"longitude_181_degrees", "GPRMC,123521,A,4807.0380,N,18131.0000,E,022.4,084.4,230394,,", false},
    {"longitude_minute_75", "GPRMC,123521,A,4807.0380,N,01175.0000,W,022.4,084.4,230394,,", false},
    {"longitude_sign", "GPRMC,123521,A,4807.0380,N,-1131.0000,E,022.4,084.4,230394,,", false},
    {"longitude_180_west", "GPRMC,123521,A,4807.0380,N,18000.0000,W,022.4,084.4,230394,,", true},
    {"gga_hour_25", "GPGGA,253519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
    {"gga_altitude_in_space", "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,121007.0,M,46.9,M,,", false},
    {"gga_altitude_deep_underground", "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-5000.0,M,46.9,M,,", false},
    {"gga_altitude_below_the_sea", "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-400.0,M,46.9,M,,", true},
};

class SentenceRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SentenceRange, OutOfRangeDropsTheWholeSentence)
{
    const RangeCase& c = GetParam();
    const bool gga = std::strncmp(c.body, "GPGGA", 5) == 0;
    ParserHarness h;
    // One good sentence of each kind fills the store first, so a partly stored bad sentence would
    // overwrite something visible.
    h.Feed(Line(kRmcBody) + kGga + "\r\n");
    const StoreView before = StoreView::Of(h.gps);
    const std::size_t eventsBefore = h.updates.Ids().size();
    h.Feed(Line(c.body));
    const StoreView after = StoreView::Of(h.gps);
    const std::vector<unsigned> ids = h.updates.Ids();
    // An assertion that stops the test, since the next check reads the last event as that of the
    // sentence under test.
    ASSERT_EQ(ids.size(), eventsBefore + (c.taken ? 1u : 0u));
    if (c.taken) {
        EXPECT_EQ(ids.back(), gga ? WM_GPS_GGA : WM_GPS_RMC);
        EXPECT_NE(after.DifferenceFrom(before), "") << "taken, so the store changed";
    } else {
        // The comparison covers the counters too, so a sentence dropped for its range must not be
        // counted as a bad message either.
        EXPECT_EQ(after.DifferenceFrom(before), "");
    }
    EXPECT_EQ(after.badChecksums, 0);
}

INSTANTIATE_TEST_SUITE_P(Parser, SentenceRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Receivers without a fix leave fields empty: that is no damage, and the
// values stored before stay.
TEST(Parser, EmptyFieldsAreNotOutOfRange)
{
    ParserHarness h;
    h.Feed(Line(kRmcBody) + kGga + "\r\n");
    h.Feed(Line("GPRMC,,V,,,,,,,,,N") + Line("GPGGA,,,,,,0,00,99.99,,,,,,"));
    EXPECT_EQ(h.updates.Ids(), (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA, WM_GPS_RMC, WM_GPS_GGA}));
    const StoreView s = StoreView::Of(h.gps);
    EXPECT_FALSE(s.fix);
    // Blank time text, not the earlier 12:35:19: the time is overwritten by an empty field, while
    // the speed and altitude below are kept.
    EXPECT_STREQ(s.time, "  :  :  ");
    EXPECT_EQ(s.speedMps, static_cast<double>(22.4f) * 1852.0 / 3600.0);
    EXPECT_NEAR(s.altitude, 545.4, 1e-4);
}

TEST(Parser, SampleChecksumIsTheOneOfTheSentence)
{
    // Ties the helper that builds the other rows' sentences to a checksum written out by hand,
    // without the parser taking part.
    EXPECT_EQ(Sentence(kGgaBody), kGga);
}

TEST(Parser, SplitSentenceIsParsedOnceAfterTheSecondRead)
{
    ParserHarness h;
    h.Feed("$GPGGA,1235");
    // Half a sentence must be held without an event or a stored field until its line end arrives.
    EXPECT_TRUE(h.updates.Ids().empty());
    EXPECT_STREQ(StoreView::Of(h.gps).time, "");
    h.Feed(kGga.substr(11) + "\r\n");
    EXPECT_EQ(h.updates.Ids(), std::vector<unsigned>{WM_GPS_GGA});
}

TEST(Parser, RmcSeenComesBeforeTheFieldsAreStored)
{
    ParserHarness h;
    // The recorder copies the store at the moment a message arrives, which is the only way to see
    // the order of notice and storing; looking after Feed would show the end state alone.
    gpstest::StoreRecorder recorder(h.gps);
    const platform::WindowHandle window = h.windows.Register(&recorder);
    h.gps.SetRmcWindow(window);
    h.Feed(Line(kRmcBody));
    ASSERT_EQ(recorder.views.size(), 1u);
    EXPECT_EQ(recorder.views[0].event, WM_GPS_RMC_SEEN);
    EXPECT_STREQ(recorder.views[0].time, "") << "nothing stored yet when it arrives";
    EXPECT_STREQ(StoreView::Of(h.gps).time, "12:35:20");
    // The recorder is declared after the harness and destroyed before it, so it has to leave the
    // window table while it still exists.
    h.windows.Unregister(window);
}

TEST(Parser, NoRmcSeenWithoutARegisteredWindow)
{
    ParserHarness h;
    h.gps.SetRmcWindow(platform::kNoWindow);
    // Paused, so the sentence events are held back as well and both windows must stay empty.
    h.Feed(Line(kRmcBody), true);
    EXPECT_TRUE(h.rmcSeen.Messages().empty());
    EXPECT_TRUE(h.updates.Messages().empty());
}

TEST(Parser, ParseSentenceTakesALineWithoutItsEnd)
{
    ParserHarness h;
    h.gps.ParseSentence(kGga.c_str(), false);
    EXPECT_EQ(h.updates.Ids(), std::vector<unsigned>{WM_GPS_GGA});
    SampleGgaStored(StoreView::Of(h.gps));
    // 365 characters, far over the 165 allowed when lines are put together from reads. That limit
    // does not apply to a direct call, so the sentence at the start is used again.
    const std::string longLine = kGga + std::string(300, '#');
    h.gps.ParseSentence(longLine.c_str(), false);
    EXPECT_EQ(h.updates.Ids().size(), 2u) << "only the first characters of a long line are looked at";
}

TEST(Parser, CountersKeepCounting)
{
    ParserHarness h;
    // Each pass feeds one line without its "$" and one whose checksum ends in 0 instead of 7, so
    // each counter gains one per pass.
    for (int i = 0; i < 3; ++i)
        h.Feed(kGga.substr(1) + "\r\n" + kGga.substr(0, kGga.size() - 1) + "0\r\n");
    EXPECT_EQ(h.gps.GetBadMessages(), 3);
    EXPECT_EQ(h.gps.GetBadChecksums(), 3);
}

}  // namespace
