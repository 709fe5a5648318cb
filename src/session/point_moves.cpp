// Editing the finished measurements: a point moved, the texts that report it
// following, and a drag kept as one step of the history.
#include <algorithm>
#include <exception>
#include <utility>

#include "common/decimal_separator.h"
#include "measure/press.h"
#include "session/measure_session.h"

namespace tolvara {

namespace {

// Within a picture of `width` x `height` pixels; anywhere before a picture.
TPoint insidePicture(TPoint p, int width, int height) {
    if (width <= 0 || height <= 0) return p;
    return TPoint{std::clamp(p.X, 0, width - 1), std::clamp(p.Y, 0, height - 1)};
}

// The measurement in progress in `s` that is the one drawn from `was`, moved
// to `now`: the red drawing of the last measurement stays on its points, and
// the next press of the mode goes on from them.
void followInState(MeasureState& s, int mode, const std::vector<TPoint>& was, const std::vector<TPoint>& now) {
    switch (mode) {
        case kSegmentMode:
            if (s.segment == tsegment{was[0], was[1]}) s.segment = tsegment{now[0], now[1]};
            break;
        case kAngleMode:
            if (s.angle == tangle{was[0], was[2], was[1]}) s.angle = tangle{now[0], now[2], now[1]};
            break;
        case kSegmentsMode:
            if (s.segments == chainSegments(was)) s.segments = chainSegments(now);
            break;
        case kManualScaleMode:
            if (s.s_echelle == tsegment{was[0], was[1]}) s.s_echelle = tsegment{now[0], now[1]};
            break;
        default:
            break;
    }
}

}  // namespace

void MeasureSession::beginMove() {
    endMove();
    moveStart_ = snapshot();
    moveHistory_ = history_.starts();
}

void MeasureSession::endMove() {
    if (!moveStart_) return;
    // A history started afresh meanwhile (a mode change...) keeps nothing
    // from before it.
    if (moveHistory_ == history_.starts()) history_.record(std::move(*moveStart_), snapshot());
    moveStart_.reset();
}

void MeasureSession::movePoint(int row, int point, TPoint to) {
    if (row < 0 || row >= static_cast<int>(results_.rows.size())) return;
    const Measurement& measured = results_.rows[static_cast<std::size_t>(row)];
    if (point < 0 || point >= static_cast<int>(measured.points.size())) return;
    // The picture on display, the one shown while it decodes included.
    const Bitmap& shown = shownPicture();
    to = shown.empty() ? insidePicture(to, image_.width(), image_.height())
                       : insidePicture(to, shown.width(), shown.height());
    const std::vector<TPoint> was = measured.points;
    std::vector<TPoint> now = was;
    now[static_cast<std::size_t>(point)] = to;
    if (now == was) return;

    SessionChanges changes{.measurements = true};
    std::optional<Scale> calibration;
    if (measured.mode == kManualScaleMode) {
        const Scale& old = results_.scaleOf(measured);
        if (now.size() != 2 || old.source != Scale::Source::Calibration) return;
        const tsegment ends{now[0], now[1]};
        if (ends.A == ends.B) return;
        try {
            calibration = Scale::calibration(old.knownLength, calibrationDistance(ends),
                                             calibrationMmPerPixel(old.knownLength, ends, old.knownLengthUnit),
                                             old.knownLengthUnit);
        } catch (const std::exception&) {
            // A scale its arithmetic refuses: the calibration stays as it was.
            return;
        }
        // Its pixel distance is written as the rest of its row.
        calibration->decimalSeparator = old.decimalSeparator;
    }

    std::optional<SessionSnapshot> before;
    if (!moveStart_) before = snapshot();
    const int mode = measured.mode;
    const int scaleId = measured.scaleId;
    results_.rows[static_cast<std::size_t>(row)].points = now;
    followInState(state_, mode, was, now);
    if (calibration) {
        results_.setScale(scaleId, *calibration);
        if (scaleId_ == scaleId) {
            // The scale in force: the next presses measure with it, and the
            // scale label reports it as a calibration press would.
            state_.echelle = calibration->mmPerPixel;
            scale_ = *calibration;
            scaleTouched_ = true;
            const std::optional<std::string> pixelsPerUnit = measuredValue(
                kManualScaleMode, now, unitsPerPixel(calibration->mmPerPixel, unit_), decimalSeparator());
            scaleText_ = calibrationScaleText(calibration->pixelDistance, pixelsPerUnit.value_or(""), unit_);
            changes.labels = true;
        }
    }
    if (resultRow_) {
        const std::optional<std::string> textBefore = resultText_;
        refreshResultText();
        changes.labels = changes.labels || resultText_ != textBefore;
    }
    if (before) history_.record(std::move(*before), snapshot());
    notify(changes);
}

void MeasureSession::refreshResultText() {
    const auto reported = std::find_if(results_.rows.begin(), results_.rows.end(),
                                       [&](const Measurement& m) { return m.number == resultRow_; });
    if (reported == results_.rows.end()) return;
    std::optional<std::string> value;
    const double scale = unitsPerPixel(results_.scaleOf(*reported).mmPerPixel, unit_);
    try {
        if (std::optional<std::string> text =
                kindResultText(state_.langue, reported->mode, reported->points, scale, decimalSeparator(), unit_)) {
            resultText_ = std::move(*text);
            return;
        }
        value = measuredValue(reported->mode, reported->points, scale, decimalSeparator());
    } catch (const std::exception&) {
        // An angle whose arm has shrunk to nothing: no number to report.
        resultText_ = std::string(resultPrefix(state_.langue));
        return;
    }
    if (value) resultText_ = resultTextOf(state_.langue, reported->mode, *value, unit_);
}

}  // namespace tolvara
