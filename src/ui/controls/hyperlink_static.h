// A text that acts as a link: underlined, dark blue, a hand cursor; a click opens it in the browser.
#pragma once

#include <QObject>
#include <QString>

class QLabel;

namespace sondel::ui {

class HyperlinkStatic : public QObject {
    Q_OBJECT
public:
    HyperlinkStatic(QLabel* label, const QString& link);

    // The link, or the label's text when there is none.
    QString target() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QString link_;
};

// Makes a label a hyperlink; the returned object lives as long as the label.
HyperlinkStatic* makeHyperlink(QLabel* label, const QString& link = QString());

}  // namespace sondel::ui
