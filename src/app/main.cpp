// The program: a headless command when one is named, otherwise the trip computer.
#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string>

#include "app/cli/Commands.h"
#include "app/ui/TripApp.h"
#include "platform/StartTrace.h"

int main(int argc, char** argv)
{
    platform::TraceMark("main");
    const int status = cli::RunCommand(argc, argv);
    if (status >= 0)
        return status;
    TripOptions options;
    std::string message;
    if (!ParseTripOptions(argc, argv, options, message)) {
        std::fputs(message.c_str(), stderr);
        return 2;
    }
    // Qt's own scaling enlarges the 240 x 320 logical pixels; the screens are
    // drawn unsmoothed, so they grow by pixel doubling.
    if (options.scale > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
    // An epoch changes a few small rectangles of the window. Sent in the X
    // requests themselves, they cost less than the shared-memory path, which
    // makes every paint wait for a round trip to the server first (measured
    // at 10 fixes a second). Whoever sets the variable keeps the choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    platform::TraceMark("QApplication made");
    // Qt takes the user's locale; every file and sentence is read and written
    // with a decimal point whatever the country.
    std::setlocale(LC_NUMERIC, "C");
    CTripApp trip(options);
    trip.InitInstance();
    return trip.ExitCode();
}
