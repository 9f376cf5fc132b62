/*
 * Replays drawing files one after another through a single rig and prints the model's answer for
 * each. The rig is built once, so the state of the previous drawing is reset before each replay. A
 * file that fails gets an error line and sets the status to 1, but the rest still run.
 */
#include "recognition/ClassifyCommand.h"

#include <fstream>
#include <sstream>

#include "drawing/DrawController.h"
#include "drawing/Points.h"
#include "progress/RoundInfo.h"
#include "recognition/GuessRig.h"
#include "recognition/TensorModel.h"

namespace Marrowick {

int ClassifyFiles(const std::vector<std::string>& files, std::ostream& out) {
    GuessRig::Options o;
    o.item = "#";  // names no label: every answer reads as wrong, so every guess is sent
    GuessRig rig(o);
    if (!rig.ok()) {
        out << "error\tno graphics device: " << rig.error() << "\n";
        return 2;
    }
    if (!rig.model()->interpreter || rig.roundInfo().catalogs.empty()) {
        out << "error\tno classifier model or labels\n";
        return 2;
    }
    int status = 0;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        PointsInfo drawing;
        std::string reason;
        // An empty reason means success from here on, so each failure has to set one.
        if (!in) reason = "cannot read the file";
        else if (!PointsInfo::FromJson(text.str(), drawing, &reason)) reason = "not a drawing: " + reason;
        if (!reason.empty()) {
            out << file << "\terror\t" << reason << "\n";
            status = 1;
            continue;
        }
        rig.controller()->isCorrect = false;
        rig.controller()->Clear();
        rig.controller()->ticker = 0;
        // Without this, a drawing that brings no guess would be reported with the previous file's
        // label.
        rig.model()->ForgetLastGuess();
        rig.PlayTouches(drawing);
        if (rig.model()->LastLabel().empty()) {
            out << file << "\terror\tno guess\n";
            status = 1;
            continue;
        }
        out << file << "\t" << rig.model()->LastLabel() << "\t" << rig.model()->LastScore() << "\n";
    }
    return status;
}

}  // namespace Marrowick
