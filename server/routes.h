// routes.h -- what the score server answers, apart from how HTTP reaches it: the JSON interface
// (version 1), the web page and its form, the health check and the logo.
#pragma once

#include <optional>
#include <string_view>

#include "server/hall_of_fame.h"
#include "server/http_front.h"
#include "server/page.h"
#include "server/server_config.h"
#include "server/video_library.h"

namespace vexmoor::scores {

//   POST /api/v1/scores                 multipart form with "name" and "replay": 201 and the row, or 4xx/5xx
//                                       and {"error": "..."}
//   GET  /api/v1/scores?width=W&height=H&limit=N   the table of one screen size, best first
//   GET  /api/v1/daily?date=YYYY-MM-DD&width=W&height=H&limit=N   one date's daily table (date: today
//                                       in UTC by default), best first
//   GET  /api/v1/scores/ID/replay       the stored recording, byte for byte
//   GET  /api/v1/scores/ID/video        its video (video/webm), whole or one byte range; 404 while not made
//   GET  /?watch=ID                     the page playing that video above its tables
//   GET  /?date=YYYY-MM-DD              the page, today's daily table at 640 x 480 first (or that date's);
//                                       POST /submit, the page's form, answers 303 to it
//   GET  /healthz                       200 {"status":"ok"} when the database answers, else 503 and why
//   GET  /logo.png                      the game's logo
class Routes final : public HttpRoutes {
public:
    Routes(HallOfFame& hall, const ServerConfig& config, std::string_view logo_png, const VideoLibrary& videos);

    bool takes_submissions(const std::string& path) const override;
    HttpResponse answer(const HttpRequest& request) override;
    HttpResponse submit(const HttpRequest& request) override;
    HttpResponse refuse(const HttpRequest& request, int status, const std::string& error) override;

private:
    HttpResponse list(const HttpRequest& request);
    HttpResponse replay(const std::string& id);
    HttpResponse video(const std::string& id, const std::string& range);
    HttpResponse health();
    // Post/Redirect/Get: the form's answer is a redirect to the page, the verdict in a cookie.
    HttpResponse answer_form(const PageVerdict& verdict);
    // The page with the verdict a form's redirect left, shown once.
    HttpResponse front_page(const HttpRequest& request);
    HttpResponse daily_list(const HttpRequest& request);
    // The page with the daily table of daily_day (today's when none) first, or when the scores cannot be
    // read the page that says so (503).
    HttpResponse page(const PageVerdict& verdict, std::optional<int> daily_day = std::nullopt,
                      std::optional<std::int64_t> watch = std::nullopt);

    HallOfFame& hall_;
    const ServerConfig& config_;
    std::string_view logo_;
    const VideoLibrary& videos_;
};

// The bounds of the front that follow from the server's settings.
FrontLimits front_limits(const ServerConfig& config);

}  // namespace vexmoor::scores
