// An edit that shows a grey prompt while it is empty and does not have the focus.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace sondel::ui {

class PromptEdit : public QObject {
    Q_OBJECT
public:
    PromptEdit(QLineEdit* edit, const QString& prompt);

    // True while the prompt is displayed (the edit's text is then empty).
    bool promptActive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QString prompt_;
};

// Gives an edit its prompt; the returned object lives as long as the edit.
PromptEdit* setPrompt(QLineEdit* edit, const QString& prompt);

}  // namespace sondel::ui
