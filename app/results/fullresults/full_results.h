#pragma once
// The full-results report: the line-printer listing of a run as an HTML page
// for the program's browser window. The listing is read as ISO-8859-1; each
// page of it (a "1" in column 1 starts one) is a pre block after a rule. The
// report is written whole or not at all.

#include <optional>
#include <string>
#include <string_view>

namespace keld::app {

// The HTML of the listing, titled with the escaped title. Lines end at LF (a
// CR before it dropped); characters are escaped, and control characters
// other than the tab, which a page cannot hold, become U+FFFD.
std::string fullResultsHtml(std::string_view listing, const std::string& title);
// The report's path for a listing: the work folder, the listing's file name
// without its extension and ".html".
std::string fullResultsPath(const std::string& listingPath, const std::string& workFolder);
// Reads the listing and writes its report; the report's path, or nothing with
// the reason in error.
std::optional<std::string> writeFullResults(const std::string& listingPath,
                                            const std::string& workFolder, std::string& error);

}  // namespace keld::app
