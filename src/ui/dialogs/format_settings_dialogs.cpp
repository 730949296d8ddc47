/*
 * Four settings dialogs, each over its own rules object. Each constructor adds the rows and ends
 * with finishButtons(); showValues() copies the rules into the controls and readControls() copies
 * them back. Where one list depends on another, choosing in the first refills the second:
 * codecChosen() does so through the rules, the WAV window through its own store of records. OK
 * reaches the rules through acceptWithPrompts() where their accept() needs a Prompts object.
 */
#include "ui/dialogs/format_settings_dialogs.h"

#include <QLineEdit>

#include "export/wav_format_list.h"
#include "formats/codec_manager.h"
#include "ui/framework/input_error.h"
#include "ui/framework/qt_prompts.h"

namespace sondel::ui {

namespace {

// The cast is unchecked, so the id must be one that addList() was given.
QComboBox* list(const QWidget* window, int id) { return static_cast<QComboBox*>(findControl(window, id)); }

QStringList texts(const std::vector<std::string>& entries) {
    QStringList result;
    for (const std::string& entry : entries) result << QString::fromStdString(entry);
    return result;
}

// The codec manager's name of a tag, else its number.
QString tagName(uint16_t tag) {
    for (const CodecFormatTag& known : codecEncoderTags())
        if (known.tag == tag) return QString::fromStdString(known.name);
    return QStringLiteral("Format %1").arg(tag);
}

// Messages about a field's value point at the field; questions are boxes over the window.
class FieldPrompts final : public Prompts {
public:
    FieldPrompts(QWidget* window, int field) : window_(window), field_(field), boxes_(window) {}
    // The icon is dropped, as inputError() is given only the field, the text and the title.
    void message(const std::string& text, const std::string& title, PromptIcon) override {
        inputError(window_, field_, QString::fromStdString(text), QString::fromStdString(title));
    }
    bool askYesNo(const std::string& text, const std::string& title) override { return boxes_.askYesNo(text, title); }
    PromptAnswer askYesNoCancel(const std::string& text, const std::string& title) override {
        return boxes_.askYesNoCancel(text, title);
    }
    bool askWithCheck(const std::string& text, const std::string& title, const std::string& checkText,
                      bool& checked) override {
        return boxes_.askWithCheck(text, title, checkText, checked);
    }

private:
    QWidget* window_;
    int field_;
    QtPrompts boxes_;
};

}  // namespace

CodecSettingsWindow::CodecSettingsWindow(CodecSettingsDialog& rules, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(CodecSettingsDialog::kCaption), parent) {
    using D = CodecSettingsDialog;
    addList(D::kFormat, QStringLiteral("Format"), entryTexts(kRawCodecNames));
    // Not indented but editable: a rate outside the list can be typed, which is why this row
    // travels as text and the other two as positions.
    addList(D::kSample, QStringLiteral("Sample"), entryTexts(D::kSampleRates), false, true);
    addList(D::kChannels, QStringLiteral("Channels"), entryTexts(D::kChannelNames));
    finishButtons();
}

void CodecSettingsWindow::showValues() {
    using D = CodecSettingsDialog;
    list(this, D::kFormat)->setCurrentIndex(rules_.values.codec);
    list(this, D::kSample)->setEditText(QString::fromStdString(rules_.rateText));
    // The list counts from 0 and the rules from 1, so 2 channels select entry 1; 0 channels give
    // -1, no selection.
    list(this, D::kChannels)->setCurrentIndex(rules_.values.channels - 1);
}

void CodecSettingsWindow::readControls() {
    using D = CodecSettingsDialog;
    // With nothing selected the index is -1 and the rules keep the value they had, here and for
    // the channels below.
    if (list(this, D::kFormat)->currentIndex() >= 0) rules_.values.codec = list(this, D::kFormat)->currentIndex();
    rules_.rateText = list(this, D::kSample)->currentText().toStdString();
    const int channels = list(this, D::kChannels)->currentIndex();
    if (channels >= 0) rules_.values.channels = static_cast<uint8_t>(channels + 1);
}

// Reached from acceptValues() only because the rules' accept() cannot be called without arguments;
// one that could would bypass this override. Messages point at the Sample row.
bool CodecSettingsWindow::acceptWithPrompts() {
    FieldPrompts prompts(this, CodecSettingsDialog::kSample);
    return rules_.accept(prompts);
}

WmaSettingsWindow::WmaSettingsWindow(WmaDialog& rules, QWidget* parent)
    : RulesWindow(rules, QStringLiteral("Windows Media Audio Settings"), parent) {
    QComboBox* codecs = addList(WmaDialog::kCodecs, QStringLiteral("Codec:"), texts(rules.codecEntries()));
    addList(WmaDialog::kFormats, QStringLiteral("Format:"), {});
    list(this, WmaDialog::kFormats)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The activated signal comes only from the user's choice, so setCurrentIndex() in showValues()
    // does not lead back into codecChosen().
    connect(codecs, &QComboBox::activated, this, &WmaSettingsWindow::codecChosen);
    finishButtons();
}

void WmaSettingsWindow::codecChosen(int position) {
    // The rules must switch first, since showValues() takes the format entries and both selections
    // from them.
    rules_.selectCodec(position);
    showValues();
}

void WmaSettingsWindow::showValues() {
    list(this, WmaDialog::kCodecs)->setCurrentIndex(rules_.codecSelection());
    QComboBox* formats = list(this, WmaDialog::kFormats);
    formats->clear();
    formats->addItems(texts(rules_.formatEntries()));
    formats->setMaxVisibleItems(std::max(1, formats->count()));
    formats->setCurrentIndex(rules_.formatSelection());
}

// Only the format is read: the codec went to the rules when it was chosen. The index is passed on
// as it is, -1 included.
void WmaSettingsWindow::readControls() { rules_.selectFormat(list(this, WmaDialog::kFormats)->currentIndex()); }

bool WmaSettingsWindow::acceptWithPrompts() {
    QtPrompts prompts(this);
    return rules_.accept(prompts);
}

PlaylistSettingsWindow::PlaylistSettingsWindow(PlaylistDialog& rules, ExportDialogHost& host, QWidget* parent)
    : RulesWindow(rules, QString::fromUtf8(rules.caption()), parent), host_(host) {
    QLineEdit* root = addEdit(PlaylistDialog::kRootUrl, QStringLiteral("Root URL:"));
    root->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    addButton(PlaylistDialog::kMp3Settings, QStringLiteral("MP3 Settings ..."));
    finishButtons();
}

void PlaylistSettingsWindow::showValues() {
    static_cast<QLineEdit*>(findControl(this, PlaylistDialog::kRootUrl))
        ->setText(QString::fromStdString(rules_.rootUrl));
}

void PlaylistSettingsWindow::readControls() {
    rules_.rootUrl = static_cast<QLineEdit*>(findControl(this, PlaylistDialog::kRootUrl))->text().toStdString();
}

void PlaylistSettingsWindow::otherCommand(int id) {
    // Runs at once, without waiting for OK, and needs the host to outlive the window.
    if (id == PlaylistDialog::kMp3Settings) rules_.editMp3Settings(host_);
}

WavFormatWindow::WavFormatWindow(WavFormatChoice& choice, QWidget* parent)
    : RulesWindow(choice, QString::fromUtf8(WavFormatChoice::kTitle), parent) {
    QComboBox* tags = addList(kTagList, QStringLiteral("Format:"), {});
    // Codings with no record to offer are left out.
    for (const CodecFormatTag& tag : codecEncoderTags()) {
        std::vector<WaveFormat> formats = wavFormatsOfTag(tag.tag);
        if (formats.empty()) continue;
        // The tag travels as item data, so a coding is found by tag and not by position, which the
        // skipped ones shift.
        tags->addItem(QString::fromStdString(tag.name), tag.tag);
        formatsOfTag_[tag.tag] = std::move(formats);
    }
    tags->setMaxVisibleItems(20);
    QComboBox* attributes = addList(kAttributeList, QStringLiteral("Attributes:"), {});
    attributes->setMaxVisibleItems(20);
    attributes->setMinimumContentsLength(40);
    tags->setMinimumContentsLength(40);
    connect(tags, &QComboBox::activated, this, [this, tags](int position) {
        fillAttributes(static_cast<uint16_t>(tags->itemData(position).toUInt()));
        list(this, kAttributeList)->setCurrentIndex(formats_.empty() ? -1 : 0);
    });
    finishButtons();
}

void WavFormatWindow::fillAttributes(uint16_t tag) {
    const auto known = formatsOfTag_.find(tag);
    // Entry i of the list shows formats_[i], which readControls() relies on. A tag missing from
    // the map, such as one that showValues() added, empties both, and acceptWithPrompts() then
    // refuses OK.
    formats_ = known == formatsOfTag_.end() ? std::vector<WaveFormat>() : known->second;
    QComboBox* attributes = list(this, kAttributeList);
    attributes->clear();
    for (const WaveFormat& format : formats_)
        attributes->addItem(QString::fromStdString(wavFormatAttributes(format.format)));
}

// The choice's own record is offered even when the list would not hold it; a choice without a rate or
// channels starts on PCM at 44,100 Hz, 16 bits, stereo.
void WavFormatWindow::showValues() {
    // A copy, so the fallback stays out of the rules until readControls() stores the selected
    // record.
    WaveFormat start = rules_.format;
    if (start.format.samplesPerSec == 0 || start.format.channels == 0) start = {AudioFormat::pcm(44100, 2, 16), {}};
    QComboBox* tags = list(this, kTagList);
    int tagPosition = tags->findData(start.format.formatTag);
    if (tagPosition < 0) {
        tags->addItem(tagName(start.format.formatTag), start.format.formatTag);
        tagPosition = tags->count() - 1;
    }
    tags->setCurrentIndex(tagPosition);
    fillAttributes(start.format.formatTag);
    auto found = std::find(formats_.begin(), formats_.end(), start);
    if (found == formats_.end()) {
        // Goes to the front of the vector and of the list alike to keep their positions equal.
        // insert() invalidates iterators, so found is set again.
        formats_.insert(formats_.begin(), start);
        list(this, kAttributeList)->insertItem(0, QString::fromStdString(wavFormatAttributes(start.format)));
        found = formats_.begin();
    }
    list(this, kAttributeList)->setCurrentIndex(static_cast<int>(found - formats_.begin()));
}

void WavFormatWindow::readControls() {
    const int position = list(this, kAttributeList)->currentIndex();
    // The check keeps -1 from indexing the vector and leaves the rules' format alone.
    if (position >= 0 && position < static_cast<int>(formats_.size())) rules_.format = formats_[position];
}

bool WavFormatWindow::acceptWithPrompts() {
    QtPrompts prompts(this);
    // Stops here because readControls() stored nothing: the rules still hold the earlier format
    // and would be asked about a record the list does not show as selected.
    if (list(this, kAttributeList)->currentIndex() < 0) {  // a coding with no record to write
        prompts.message(WavFormatChoice::kNotAvailable, WavFormatChoice::kNotAvailableTitle, PromptIcon::Error);
        return false;
    }
    return rules_.accept(prompts);
}

}  // namespace sondel::ui
