// routes.h -- the score server's HTTP side: the JSON interface (version 1), the web page and its form,
// and the bounds on every request (body size, parts, time), on cpp-httplib.
#pragma once

#include <httplib.h>

#include <string_view>

#include "server/hall_of_fame.h"
#include "server/server_config.h"

namespace vexmoor::scores {

// Sets the server's limits (threads, time-outs, body size) and every route:
//   POST /api/v1/scores                 multipart form with "name" and "replay": 201 and the row, or 4xx/5xx
//                                       and {"error": "..."}
//   GET  /api/v1/scores?width=W&height=H&limit=N   the table of one screen size, best first
//   GET  /api/v1/scores/ID/replay       the stored recording, byte for byte
//   GET  /                              the page; POST /submit, the page's form, answers with the page
//   GET  /logo.png                      the game's logo
void install_routes(httplib::Server& server, HallOfFame& hall, const ServerConfig& config, std::string_view logo_png);

}  // namespace vexmoor::scores
