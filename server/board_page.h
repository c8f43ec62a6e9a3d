// The boards as a plain HTML page, readable without scripts.
#pragma once

#include <string>
#include <vector>

#include "submissions.h"

struct BoardSection {
  BoardKey Key;
  std::vector<SubmissionRec> Rows;
};

// Every text in it is escaped for HTML.
std::string BoardPage(const std::vector<BoardSection>& boards);
std::string HtmlEscape(const std::string& text);
