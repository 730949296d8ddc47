// A dialog of tabbed pages with OK, Cancel, Apply and Help; each page is a DialogWindow.
#pragma once

#include <QDialog>
#include <vector>

class QPushButton;
class QTabWidget;

namespace sondel::ui {

class DialogWindow;

inline constexpr int kIdApply = 0x3021;

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit PropertySheet(const QString& title, QWidget* parent = nullptr);

    // The sheet takes the page; a page is initialised when it first becomes the current page.
    void addPage(DialogWindow* page, const QString& caption);
    int pageCount() const;
    DialogWindow* page(int index) const;
    DialogWindow* currentPage() const;
    void setCurrentPage(int index);
    // The page that holds a widget, or nullptr.
    DialogWindow* pageOf(const QWidget* widget) const;
    // Makes the page that holds a widget current.
    void showPageOf(const QWidget* widget);

    // Runs the sheet modally; true when it was closed with OK.
    bool showModal();
    // Enables Apply (a page calls it when its values change).
    void setModified();

    // OK: every shown page applies, the first that refuses is made current and the sheet stays open.
    void ok();
    // Apply: as OK without closing.
    bool apply();
    // Cancel: closes unless a shown page refuses.
    void cancel();

protected:
    void reject() override;

private:
    void initialiseCurrent();
    int pageIndexOf(const QWidget* widget) const;

    QTabWidget* tabs_;
    QPushButton* applyButton_;
    std::vector<DialogWindow*> pages_;
};

}  // namespace sondel::ui
