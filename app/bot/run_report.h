// The bot's results as a reader wants them: a line per level, then the play time per band of
// ten levels and the whole run.
#pragma once
#include <iosfwd>
#include <vector>

#include "app/bot/level_run.h"

namespace bot {

void printHeader(std::ostream& out);
void printResult(const LevelResult& result, std::ostream& out);
void printBands(const std::vector<LevelResult>& results, std::ostream& out);

}  // namespace bot
