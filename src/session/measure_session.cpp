#include "session/measure_session.h"

#include <utility>

#include "common/decimal_separator.h"
#include "common/file_name.h"

namespace tolvara {

namespace {

// The picture pixels a measurement of `mode` was made on, in the order they
// were placed.
std::vector<TPoint> pointsOf(const MeasureState& s, int mode) {
    switch (mode) {
        case kSegmentMode: return {s.segment.A, s.segment.B};
        case kAngleMode: return {s.angle.A, s.angle.centre, s.angle.B};
        case kSegmentsMode: {
            std::vector<TPoint> points;
            if (!s.segments.empty()) points.push_back(s.segments.front().A);
            for (const tsegment& segment : s.segments) points.push_back(segment.B);
            return points;
        }
        case kManualScaleMode: return {s.s_echelle.A, s.s_echelle.B};
        case kAreaMode: return s.outline;
        case kCountMode: return s.counted;
        case kCircleMode: return s.rim;
        default: return {};
    }
}

// The scale of the calibration now in `s`, of `knownLength` in `unit`.
Scale calibrationScale(const MeasureState& s, int knownLength, LengthUnit unit) {
    return Scale::calibration(knownLength, calibrationDistance(s.s_echelle), s.echelle, unit);
}

}  // namespace

void MeasureSession::notify(SessionChanges changes) {
    changes.scale = changes.scale || std::exchange(scaleTouched_, false);
    if (listener_ && !(changes == SessionChanges{})) listener_->sessionChanged(changes);
}

void MeasureSession::setScale(Scale scale) {
    state_.echelle = scale.mmPerPixel;
    scale_ = std::move(scale);
    scaleId_.reset();
    scaleTouched_ = true;
}

void MeasureSession::setDensity(Density density) {
    density_ = density;
    scaleTouched_ = true;
}

void MeasureSession::activate() {
    history_.clear();
    // Whatever the DPI field shows: the scale of the default density.
    state_.resetForPicture(kDefaultDensityDpi);
    setScale(Density{Scale::Source::DefaultDensity, kDefaultDensityDpi}.scale(kDefaultDensityDpi));
    state_.langue = 1;
    notify({});
}

PressResult MeasureSession::press(int zoomPosition, int knownLength, int x, int y, int radius) {
    // A drag under way ends first, as its own step.
    endMove();
    const PressInputs inputs{zoomPosition, mode_, knownLength, radius, unit_};
    SessionSnapshot before = snapshot();
    const double scaleBefore = state_.echelle;
    PressResult result;
    try {
        result = pressOnPicture(state_, inputs, x, y);
    } catch (...) {
        // A known length of 0 writes its scale of 0 before the division that
        // fails: that scale stays in force, so its source does too. A press
        // that fails may already have changed the state: that is what an
        // undo takes back, as for any other press.
        if (state_.echelle != scaleBefore) setScale(calibrationScale(state_, inputs.knownLength, unit_));
        history_.record(std::move(before), snapshot());
        notify({});
        throw;
    }
    SessionChanges changes;
    if (result.resultText) {
        resultText_ = *result.resultText;
        resultRow_.reset();
    }
    if (result.scaleText) scaleText_ = *result.scaleText;
    changes.labels = result.resultText || result.scaleText;
    // A calibration's number is its pixels per mm: the scale is already the new one.
    if (inputs.mode == kManualScaleMode && result.number)
        setScale(calibrationScale(state_, inputs.knownLength, unit_));
    if (result.number) {
        const int number = addMeasurement(inputs.mode);
        if (result.resultText) resultRow_ = number;
        changes.measurements = true;
    }
    history_.record(std::move(before), snapshot());
    notify(changes);
    return result;
}

int MeasureSession::addMeasurement(int mode) {
    Measurement m;
    m.mode = mode;
    m.points = pointsOf(state_, mode);
    m.picture = fileNameOf(picturePath_);
    m.turn = image_.turn();
    if (!scaleId_) scaleId_ = results_.addScale(state_.echelle == kNoScale ? Scale::none() : scale_);
    m.scaleId = *scaleId_;
    m.decimalSeparator = decimalSeparator();
    // A chain's and a count's row follows them as they grow.
    if (mode == kSegmentsMode || mode == kCountMode) {
        // A chain of one segment, or a count of one point, has just started: a new row.
        if ((mode == kSegmentsMode ? state_.segments.size() : state_.counted.size()) == 1) results_.endChain();
        results_.setChain(std::move(m));
        return *results_.chainRow;
    }
    return results_.add(std::move(m));
}

bool MeasureSession::undo() {
    endMove();
    std::optional<SessionSnapshot> before = history_.takeBack(snapshot());
    if (!before) return false;
    restore(*before);
    return true;
}

bool MeasureSession::redo() {
    endMove();
    std::optional<SessionSnapshot> after = history_.bringBack(snapshot());
    if (!after) return false;
    restore(*after);
    return true;
}

// Deleting and clearing are steps of the undo history, as presses are: an
// undo brings the rows back, numbers and all, before it takes presses back.
void MeasureSession::deleteMeasurements(const std::vector<int>& rows) {
    endMove();
    SessionSnapshot before = snapshot();
    results_.remove(rows);
    history_.record(std::move(before), snapshot());
    notify({.measurements = true});
}

void MeasureSession::clearMeasurements() {
    endMove();
    SessionSnapshot before = snapshot();
    results_.clear();
    history_.record(std::move(before), snapshot());
    notify({.measurements = true});
}

void MeasureSession::changeScale(int scaleId, Scale scale) {
    results_.setScale(scaleId, std::move(scale));
    notify({.measurements = true});
}

void MeasureSession::endChain() {
    endMove();
    SessionSnapshot before = snapshot();
    state_.segments.clear();
    state_.debut = kUnsetPoint;
    results_.endChain();
    // Nothing to end, nothing to take back.
    history_.record(std::move(before), snapshot());
}

void MeasureSession::chooseMode(int mode) {
    mode_ = mode;
    history_.clear();
    state_.debut = kUnsetPoint;
    // A count ends with its mode; an outline or a circle in progress waits.
    state_.countEnded = !state_.counted.empty();
    results_.endChain();
}

void MeasureSession::chooseLanguage(int langue) {
    // The result label is rewritten in the new language: a kept label of a
    // press would bring the old language back.
    history_.clear();
    state_.langue = langue;
}

void MeasureSession::showLanguage() {
    // A result on display is replaced by the bare prefix; the measurements'
    // texts change language.
    resultText_ = std::string(resultPrefix(state_.langue));
    resultRow_.reset();
    notify({.measurements = true, .labels = true});
}

void MeasureSession::densityTyped(int fieldDpi) {
    history_.clear();
    if (fieldDpi != density_.dpi) setDensity(Density{Scale::Source::TypedDensity, fieldDpi});
    notify({});
}

void MeasureSession::useDensity(int fieldDpi) {
    setScale(density_.scale(fieldDpi));
    // The chain goes on at the new scale: its new total is a new result.
    results_.endChain();
    notify({});
}

void MeasureSession::densityChosen() {
    history_.clear();
    state_.segments.clear();
    results_.endChain();
    state_.unsetPoints();
    resultText_ = "";
    resultRow_.reset();
    notify({.labels = true});
}

void MeasureSession::calibrationChosen(bool inForce) {
    history_.clear();
    // Unlike the DPI button, the chain of Segments mode stays.
    state_.unsetPoints();
    resultText_ = "";
    resultRow_.reset();
    if (!inForce) {
        notify({.labels = true});
        return;
    }
    // The scale to restore is always none once the session is active.
    if (state_.echelle2 == kNoScale) {
        setScale(Scale::none());
    } else {
        Scale restored = scale_;
        restored.mmPerPixel = state_.echelle2;
        setScale(std::move(restored));
    }
    results_.endChain();
    notify({.labels = true});
}

void MeasureSession::resetCalibration() {
    history_.clear();
    state_.unsetCalibration();
    scaleText_ = uncalibratedScaleText(unit_);
    notify({.labels = true});
}

void MeasureSession::chooseUnit(LengthUnit unit) {
    if (unit == unit_) return;
    // A kept label of a press would bring the old unit back.
    history_.clear();
    // The scale label beside the known length names the unit it is now read
    // in. A calibration's text goes too: it reads as the known length shown
    // over its pixels, and that length is not the calibration's in the new
    // unit (the table keeps the calibration as it was typed).
    if (scaleText_) scaleText_ = uncalibratedScaleText(unit);
    unit_ = unit;
    notify({.measurements = true, .labels = true});
}

std::optional<int> MeasureSession::pictureDensity() const {
    if (picturePath_.empty()) return std::nullopt;
    return image_.facts().statedDensityDpi;
}

void MeasureSession::fileDensityShown(std::optional<int> stated) {
    setDensity(stated ? Density{Scale::Source::FileDensity, *stated}
                      : Density{Scale::Source::DefaultDensity, kDefaultDensityDpi});
    notify({});
}

void MeasureSession::openFile(Picture image) { image_ = std::move(image); }

void MeasureSession::showPicture(const std::string& fileName, Bitmap bitmap) {
    bitmap_ = std::move(bitmap);
    picturePath_ = fileName;
    picturesShown_[fileName] = MeasuredPicture{fileNameOf(fileName), image_.width(), image_.height()};
    notify({.picture = true});
}

void MeasureSession::resetForPicture(int fieldDpi) {
    state_.resetForPicture(fieldDpi);
    setScale(density_.scale(fieldDpi));
    results_.endChain();
    history_.clear();
    notify({});
}

void MeasureSession::resetKeepingScale() {
    state_.unsetPoints();
    state_.segments.clear();
    state_.unsetCalibration();
    results_.endChain();
    history_.clear();
}

void MeasureSession::startOpening(std::string fileName, Picture picture, std::optional<int> statedDpi,
                                  StreamingDecode::RowDecoder decoder, std::function<void()> onDecodingStopped) {
    opening_ = std::make_unique<Opening>(std::move(fileName), std::move(picture), statedDpi, std::move(decoder),
                                         std::move(onDecodingStopped));
}

void MeasureSession::showOpening() {
    beforeOpening_ = keepBeforeOpening();
    opening_->show();
}

const Bitmap& MeasureSession::shownPicture() const {
    if (opening_ && opening_->state() == Opening::State::Shown) return opening_->bitmap();
    return bitmap_;
}

void MeasureSession::takeOverOpening(std::unique_ptr<Opening> started) { opening_ = std::move(started); }

EndedOpening MeasureSession::takeOpening() {
    EndedOpening ended{std::move(opening_), std::move(beforeOpening_)};
    beforeOpening_.reset();
    return ended;
}

SessionBeforeOpening MeasureSession::keepBeforeOpening() {
    SessionBeforeOpening before;
    before.snapshot = snapshot();
    before.history = history_;
    before.image = image_;
    before.picture = std::move(bitmap_);
    before.density = density_;
    before.picturePath = picturePath_;
    return before;
}

bool MeasureSession::putBack(SessionBeforeOpening before) {
    image_ = std::move(before.image);
    bitmap_ = std::move(before.picture);
    setDensity(before.density);
    picturePath_ = std::move(before.picturePath);
    // A language chosen meanwhile stays, as the zoom and the mode do.
    const int language = state_.langue;
    apply(before.snapshot);
    history_ = std::move(before.history);
    const bool otherLanguage = state_.langue != language;
    state_.langue = language;
    notify({.measurements = true, .labels = true, .picture = true});
    return otherLanguage;
}

SessionSnapshot MeasureSession::snapshot() const {
    return SessionSnapshot{state_, scaleText_, resultText_, pen_, results_, scale_, scaleId_, resultRow_};
}

void MeasureSession::restore(const SessionSnapshot& snapshot) {
    apply(snapshot);
    notify({.measurements = true, .labels = true});
}

void MeasureSession::apply(const SessionSnapshot& snapshot) {
    state_ = snapshot.state;
    scaleText_ = snapshot.scaleText;
    resultText_ = snapshot.resultText;
    pen_ = snapshot.pen;
    results_ = snapshot.results;
    scale_ = snapshot.scale;
    scaleId_ = snapshot.scaleId;
    resultRow_ = snapshot.resultRow;
    scaleTouched_ = true;
}

}  // namespace tolvara
