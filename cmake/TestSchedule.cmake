# Read by ctest after the tests are discovered (tests/CMakeLists.txt adds it
# to the folder's TEST_INCLUDE_FILES): the order and company of the tests
# that take seconds, for `make test`'s ctest -j on a two-core machine.
#
# Most of the time of the suite is spent by a few tests waiting on a drive
# played at its own pace, so make test runs more tests than cores; these
# settings keep that safe and short.

# Longest first. ctest keeps each test's last duration in the build folder
# and orders by it; a clean clone has none, and one of these started last
# would leave the others' slots empty while it finishes. The figures are
# seconds, roughly, on two cores; only their order matters.
set(dravona_test_costs
  DriveJournalKill.KilledAtRandomMomentsLosesOnlyTheLastMoments 35
  DriverE2e.ReceiverThatAppearsLateIsFoundWithoutATap 28
  WorkerITest.EpochsLongerThanTheDeliveryGapReachTheWindowInParts 20
  PacedPtyITest.StreamingReceiverIsFoundAtEveryRateAndPacing 15
  ReplugITest.HundredReplugsLeaveNoDescriptorOrThread 15
  LinkTest.NothingAnywhereGivesUpAfterSevenPassesOfNinePorts 13
  DriverE2e.DataLostBoxClosesByItselfWhenDataReturns 11
  TenHertzE2e.EveryRmcReachesTheMainDisplayInOrder 10
  TenHertzE2e.EveryRmcIsRecordedOnceWhenEpochsArriveTogether 10
  DriverE2e.MainScreensComeBackWhenDataFlowsAgain 10
  DriverE2e.StreamingReceiverIsFoundAtEveryStart 8
  PseudoTerminalE2e.OnlyAReplayOpensOne 8
  HomeScreen.OkAfterAFailedOpenSearchesAndKeepsWhatItFinds 8
  RecordingE2e.ARecordingHoldsTheStreamAndPlaysBack 7
  ReplugITest.LostPortIsTriedAboutOnceASecondWithoutSpinning 7
  TenHertzE2e.FixesWithSpeedOrAltitudeNotANumberAreKept 6
  TripMetersE2e.AKilledDriveIsCountedOnceAtTheNextStart 5
  DriveKeepingE2e.ACleanExitLeavesTheDriveAsATrak 5
  DriveKeepingE2e.AKilledDriveBecomesATrakAtTheNextStart 5
  WorkerITest.SearchFindsTheReceiverOnTheFifthPortAtItsOwnRate 4)

# These load every core on purpose (testsupport::BusyProcessor), which
# would starve whatever ran beside them: they run alone.
set(dravona_tests_alone
  DriverE2e.PacedReceiverIsFoundAtStartWithTheProcessorBusy
  PacedPtyITest.ReceiverIsFoundWithTheProcessorBusy)

# These check that every fix of a fast receiver reaches the program's track
# or recording, or that the worker wakes once an epoch; two of them at once
# can make the program fall behind. One at a time, beside the others.
set(dravona_tests_one_at_a_time
  TenHertzE2e.EveryRmcReachesTheMainDisplayInOrder
  TenHertzE2e.EveryRmcIsRecordedOnceWhenEpochsArriveTogether
  TenHertzE2e.FixesWithSpeedOrAltitudeNotANumberAreKept
  RecordingE2e.ARecordingHoldsTheStreamAndPlaysBack
  WorkerITest.EvenlyPacedEpochsArriveWholeAndWakeTheWorkerAboutOnceEach
  WorkerITest.TwoEpochsArrivingTogetherAreBothDeliveredAtOnce)

# (list(FIND) rather than IN_LIST: ctest reads this under old policies.)
# The tests gtest_discover_tests found, from the lists it leaves behind.
set(dravona_known_tests "")
get_cmake_property(dravona_variables VARIABLES)
foreach(variable IN LISTS dravona_variables)
  if(variable MATCHES "^test_.*_TESTS$")
    list(APPEND dravona_known_tests ${${variable}})
  endif()
endforeach()

while(dravona_test_costs)
  list(POP_FRONT dravona_test_costs name cost)
  list(FIND dravona_known_tests ${name} found)
  if(found GREATER -1)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endwhile()
# Tests named here that this build lacks (a renamed one, a label left out)
# are passed over.
function(dravona_mark_known names property value)
  foreach(name IN LISTS ${names})
    list(FIND dravona_known_tests ${name} found)
    if(found GREATER -1)
      set_tests_properties(${name} PROPERTIES ${property} ${value})
    endif()
  endforeach()
endfunction()
dravona_mark_known(dravona_tests_alone RUN_SERIAL ON)
dravona_mark_known(dravona_tests_one_at_a_time RESOURCE_LOCK paced_receiver)
