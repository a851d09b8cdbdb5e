// The kind a host's evidence tells, and which piece of it told.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kinds/Evidence.h"

namespace kinds {

struct DeviceKind {
    std::string_view Kind;            // one of KindTable.h's kinds; Unknown when the evidence does not say
    std::optional<Evidence> Because;  // the strongest signal that decided; none for Unknown
};

// The strongest signal in the table decides; two kinds at the same strength leave the kind Unknown, and so does
// evidence the table does not know. A kind the user set wins over any evidence.
DeviceKind KindOf(const std::vector<Evidence>& evidence, std::optional<std::string_view> userKind = std::nullopt);

}  // namespace kinds
