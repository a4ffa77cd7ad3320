// A fresh session driven by a scripted host, painting on a recording canvas or on the session's
// own image surface.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "drawing/recording_canvas.h"
#include "platform/scripted_host.h"
#include "session/session.h"

namespace zarn::test {

struct ScriptedSession {
    enum class Surface { Recording, Image };

    explicit ScriptedSession(Surface surface = Surface::Recording)
        : S(std::make_unique<Session>(800, 600)), Host(*S) {
        ClearDocument(S->Doc);
        S->Draw.ActiveCanvas = surface == Surface::Image ? static_cast<Canvas*>(&S->Surface)
                                                         : static_cast<Canvas*>(&Recording);
    }

    Document& Doc() { return S->Doc; }
    InputState& Input() { return S->Input; }

    std::unique_ptr<Session> S;
    RecordingCanvas Recording;
    ScriptedHost Host;
};

// The centres of the filled squares painted on the canvas, in surface pixels.
inline std::vector<std::pair<int, int>> MarkerCentres(const RecordingCanvas& canvas) {
    std::vector<std::pair<int, int>> centres;
    for (const std::string& call : canvas.Calls) {
        int x1, y1, x2, y2, x3, y3, x4, y4;
        if (std::sscanf(call.c_str(), "Polygon %d %d %d %d %d %d %d %d", &x1, &y1, &x2, &y2, &x3,
                        &y3, &x4, &y4) == 8)
            centres.emplace_back((x1 + x2) / 2, (y1 + y3) / 2);
    }
    return centres;
}

}  // namespace zarn::test
