// "&See/set lowest score": the records, and the question whether to reset them.
#pragma once

#include <QString>
#include <array>

#include "ui/app.h"

namespace scorvale::gui {

// The five lines of the low scores window.
std::array<QString, 5> lowScoreLines(const LeagueData& league);

void showLowScores(App& app);

}  // namespace scorvale::gui
