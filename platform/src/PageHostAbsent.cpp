// The desktop: no page hosts the run.
#include "platform/PageHost.h"

namespace platform {

bool hostedByPage() {
    return false;
}

void reportToPage(const std::string& /*type*/, const std::string& /*detailJson*/) {}

void answerPage(const std::string& /*name*/,
                std::function<std::string(const std::string&)> /*answer*/) {}

} // namespace platform
