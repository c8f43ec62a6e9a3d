// One table per board, highest score first, each run linked to its replay
// file so anyone can watch it again with the game.
#include "board_page.h"

#include <ctime>

namespace {

// Index 0 is blank so that difficulties 1 to 3 index the table directly.
const char* kDifficulty[] = {"", "Simple", "Challenging", "Insane"};

// Takes seconds since 1970, not milliseconds: 0 gives "1970-01-01 00:00". gmtime_r fills a local
// struct, so calls on several threads do not share a buffer.
std::string DateOf(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
  return text;
}

// A mode other than "classic" is titled Modern, and a difficulty outside 1 to 3 adds nothing. The
// finished title is escaped once, so callers must not escape it again: classic, 2 and pack "A&B"
// give "Classic — Challenging — A&amp;B".
std::string Title(const BoardKey& key) {
  std::string title = key.Mode == "classic" ? "Classic" : "Modern";
  if (key.Difficulty >= 1 && key.Difficulty <= 3) title += std::string(" \xe2\x80\x94 ") + kDifficulty[key.Difficulty];
  if (!key.Pack.empty()) title += " \xe2\x80\x94 " + key.Pack;
  return HtmlEscape(title);
}

std::string Table(const BoardSection& board) {
  std::string html = "<section>\n<h2>" + Title(board.Key) + "</h2>\n<table>\n"
                     "<tr><th>#</th><th>Name</th><th>Score</th><th>Passes</th><th>Date (UTC)</th><th>Replay</th></tr>\n";
  // Rows appear in the order given and Rank is printed as stored; nothing is sorted here.
  for (const SubmissionRec& row : board.Rows) {
    std::string id = HtmlEscape(row.Id);
    html += "<tr><td>" + std::to_string(row.Rank) + "</td><td>" + HtmlEscape(row.Name) + "</td><td>" +
            std::to_string(row.Score) + "</td><td>" + std::to_string(row.Passes) + "</td><td>" +
            DateOf(row.SubmittedAt) + "</td><td><a href=\"/api/replays/" + id + "\">" + id.substr(0, 12) +
            "</a></td></tr>\n";
  }
  return html + "</table>\n</section>\n";
}

}  // namespace

// Both quote marks are replaced too, so the result can stand inside an attribute such as the
// replay link's href. Bytes of UTF-8 letters pass through unchanged. Escaping twice would show:
// "&" would become "&amp;amp;".
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += ch;
    }
  }
  return out;
}

// A board without rows still gets its heading and column titles; the "No scores yet" line appears
// only when there are no boards.
std::string BoardPage(const std::vector<BoardSection>& boards) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Skyrattler DX \xe2\x80\x94 verified high scores</title>\n<style>\n"
      "body{font-family:sans-serif;background:#101820;color:#e8e8e8;margin:2em}"
      "table{border-collapse:collapse;margin-bottom:2em}th,td{padding:.2em .8em;text-align:left}"
      "tr:nth-child(even){background:#1c2a38}a{color:#8cf}td:nth-child(3){text-align:right}\n"
      "</style>\n</head>\n<body>\n<h1>Verified high scores</h1>\n"
      "<p>Every score here was replayed by the server before it was listed. "
      "Download a replay and watch it with <code>skyrattler --replay FILE</code>.</p>\n";
  if (boards.empty()) html += "<p>No scores yet.</p>\n";
  for (const BoardSection& board : boards) html += Table(board);
  return html + "</body>\n</html>\n";
}
