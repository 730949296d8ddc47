/*
 * Runs tabbed pages as one dialog that initialises pages lazily and asks them before applying or
 * closing. Each tab change initialises the page shown, and OK, Apply and Cancel consult
 * initialised pages only. The page list and the tabs are filled together in addPage, so one index
 * serves both.
 */
#include "ui/framework/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/framework/dialog_window.h"

namespace sondel::ui {

PropertySheet::PropertySheet(const QString& title, QWidget* parent)
    : QDialog(parent), tabs_(new QTabWidget(this)), applyButton_(nullptr) {
    setWindowTitle(title);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* okButton = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    applyButton_ = buttons->addButton(QDialogButtonBox::Apply);
    QPushButton* helpButton = buttons->addButton(QDialogButtonBox::Help);
    setControlId(okButton, kIdOk);
    setControlId(cancelButton, kIdCancel);
    setControlId(applyButton_, kIdApply);
    setControlId(helpButton, kIdHelp);
    // Apply stays disabled until setModified is called, and apply() disables it again on success.
    applyButton_->setEnabled(false);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &PropertySheet::ok);
    connect(cancelButton, &QPushButton::clicked, this, &PropertySheet::cancel);
    connect(applyButton_, &QPushButton::clicked, this, &PropertySheet::apply);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (DialogWindow* current = currentPage()) current->help();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheet::initialiseCurrent);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void PropertySheet::addPage(DialogWindow* page, const QString& caption) {
    page->setSheetPage(true);
    // Clears any window flags so that the page is embedded in the tab instead of being a window of
    // its own.
    page->setWindowFlags(Qt::Widget);
    // The page must be listed before its tab is added: adding the first tab emits currentChanged,
    // and initialiseCurrent looks the page up in this list.
    pages_.push_back(page);
    tabs_->addTab(page, caption);
}

int PropertySheet::pageCount() const { return static_cast<int>(pages_.size()); }

DialogWindow* PropertySheet::page(int index) const {
    // With no tabs the current index is -1, which gives nullptr here, as does a failed
    // pageIndexOf.
    return index >= 0 && index < pageCount() ? pages_[index] : nullptr;
}

DialogWindow* PropertySheet::currentPage() const { return page(tabs_->currentIndex()); }

void PropertySheet::setCurrentPage(int index) { tabs_->setCurrentIndex(index); }

int PropertySheet::pageIndexOf(const QWidget* widget) const {
    // A page counts as holding itself as well as the widgets at any depth below it.
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[i] == widget || pages_[i]->isAncestorOf(widget)) return i;
    return -1;
}

DialogWindow* PropertySheet::pageOf(const QWidget* widget) const { return page(pageIndexOf(widget)); }

void PropertySheet::showPageOf(const QWidget* widget) {
    if (const int index = pageIndexOf(widget); index >= 0) setCurrentPage(index);
}

bool PropertySheet::showModal() {
    initialiseCurrent();
    // ok() ends with 1 and cancel() with 2, so only OK gives true.
    return exec() == 1;
}

void PropertySheet::setModified() { applyButton_->setEnabled(true); }

void PropertySheet::initialiseCurrent() {
    if (DialogWindow* current = currentPage()) current->initialiseOnce();
}

bool PropertySheet::apply() {
    for (int i = 0; i < pageCount(); ++i) {
        // With pages 0, 1 and 2, where 1 was never opened and 2 refuses, page 0 has its onOk run,
        // 1 is skipped and 2 becomes current. Page 0 is not rolled back and gets onOk again on the
        // next try.
        if (!pages_[i]->initialised() || pages_[i]->onOk()) continue;
        setCurrentPage(i);
        return false;
    }
    applyButton_->setEnabled(false);
    return true;
}

void PropertySheet::ok() {
    if (apply()) done(1);
}

void PropertySheet::cancel() {
    // Pages are asked in tab order and the first refusal stops the closing; earlier pages have had
    // onCancel called by then.
    for (DialogWindow* candidate : pages_)
        if (candidate->initialised() && !candidate->onCancel()) return;
    done(2);
}

// Routes Escape and the window's close button through the pages' onCancel.
void PropertySheet::reject() { cancel(); }

}  // namespace sondel::ui
