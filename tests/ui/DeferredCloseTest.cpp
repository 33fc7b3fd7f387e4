#include "support/AppTest.h"
#include "support/FixtureDb.h"

#include "platform/Runtime.h"
#include "ui/Main.h"

#include <QMainWindow>

class DeferredCloseTest : public AppTest {};

// A close request that reaches the window while a handler runs (at a yield point of an export)
// waits until the handler has returned: its statements never run inside the export's query.
TEST_F(DeferredCloseTest, CloseDuringAHandlerRunsAfterIt) {
    const QString path = Home() + "/Vantrel.db";
    { FixtureDb db(path); }
    StartWithDatabase(path);
    bool closingSeenInside = true;
    const bool quit = RunEntry([&] {
        Main::Instance().Window()->close();
        closingSeenInside = app().isClosing;
        Main::Instance().Notes().AppendText("still running");
    });
    EXPECT_FALSE(closingSeenInside);
    EXPECT_TRUE(app().isClosing);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(Notes().endsWith("still running"));
}

TEST_F(DeferredCloseTest, CloseWhileIdleRunsAtOnce) {
    const QString path = Home() + "/Vantrel.db";
    { FixtureDb db(path); }
    StartWithDatabase(path);
    platform::ResetQuit();
    Main::Instance().Window()->close();
    EXPECT_TRUE(app().isClosing);
    EXPECT_TRUE(platform::QuitWasCalled());
}
