/*
 * Names a converter on one line: its description, then any custom name as a JSON string, with
 * bytes that are not UTF-8 replaced.
 */
#include "cli/RackNaming.h"

#include "cli/Session.h"

std::string DescribeConverter(const ConverterInfo& converter, const std::string& name) {
    std::string who = Session::Describe(converter);
    if (name.empty()) return who;
    std::string quoted = nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (size_t at = quoted.find('|'); at != std::string::npos; at = quoted.find('|', at)) quoted.replace(at, 1, "\\u007c");
    return who + " " + quoted;
}
