// What the user can do when the system stands in the way: each system has its own remedy.
#pragma once

namespace platform {

enum class AdviceTopic {
    EchoRefused,  // no echo request may be sent
    OpenReport,   // no program opens the report
    OpenHelp,     // no program opens the help
};

}  // namespace platform
