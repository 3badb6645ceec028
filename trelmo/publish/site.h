// The league as a small static web site: a front page with the handicap
// list, the latest day's results and the low scores, and a page per player
// with every stored game and the handicap chart. Plain files, no script, no
// file from outside the folder, so a secretary can copy the folder anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_system.h"
#include "league/league_data.h"
#include "league/result.h"

namespace scorvale {

// The file in a published folder that says Scorvale wrote it; a folder
// without it is never replaced.
inline constexpr const char* siteMarkerName = ".scorvale-site";

// Text for HTML: & < > " ' become character references, bytes that are
// not valid UTF-8 become U+FFFD, and control characters other than tab and
// line ends are dropped.
std::string htmlText(std::string_view text);

// One page of the site, as it is written.
struct SitePage {
    std::string name;  // a file name of ours alone, never from the league's texts
    std::string text;
};

// Each file of the site for the league as it stands, made and handed on one
// at a time (a league's site may be far larger than its files): style.css,
// player-N.html for each player in use, index.html last. A visit that
// fails stops the run with its failure.
using SitePageVisit = std::function<Result<>(std::string_view name, std::string_view text)>;
Result<> forEachSitePage(const LeagueData& league, std::string_view published, const SitePageVisit& visit);

// Every file of the site for the league as it stands: style.css,
// index.html and player-N.html for each player in use. `published` is the
// date shown as the date of publishing (as the league's "today" text).
std::vector<SitePage> sitePages(const LeagueData& league, std::string_view published);

// Whether a file name is one the site writes (so a folder holding only
// such files, and the marker, is a published site).
bool isSiteFileName(std::string_view name);

// Writes the site to `dir`, replacing the one there in one step: the pages
// are written to a new folder beside it, which then takes its name. A
// folder that exists must be empty or a site published before (its marker
// and only the site's files); anything else is refused, never deleted.
// On failure, the message for the user is the failure's reason.
Result<> publishSite(const LeagueData& league, const std::string& dir, std::string_view published,
                     FileOps& ops = realFileOps());

// The folder each league was last published to, kept in the data directory
// as lines "LEAGUE<TAB>FOLDER". It only suggests where the folder dialog
// opens; what is published there is checked as any folder is.
inline constexpr const char* publishFoldersFileName = "Publish.dat";
std::optional<std::string> rememberedPublishFolder(const std::string& dataDir, const std::string& league);
// Fails when the file could not be written.
Result<> rememberPublishFolder(const std::string& dataDir, const std::string& league, const std::string& folder,
                               FileOps& ops = realFileOps());

}  // namespace scorvale
