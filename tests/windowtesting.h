#ifndef WINDOWTESTING_H
#define WINDOWTESTING_H

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QQueue>
#include <QTimer>

#include "mainwindow.h"
#include "messagedlg.h"

// A main window whose file dialogs are answered from a script instead of the user. Every
// question is recorded; a question without a scripted answer is answered with "cancel".
class ScriptedWindow : public MainWindow
{
public:
    struct Question {
        QString caption;
        QString suggestion; // the starting folder or the suggested name
        QString filter;
        QString preselected; // save dialogs only
    };
    struct Answer {
        QString fileName;
        QString fileType; // empty: leave the preselected type
    };

    QQueue<Answer> answers;
    QList<Question> questions;
    // Runs while a file dialog is open, as events the user causes meanwhile would.
    std::function<void()> whileAsking;

protected:
    QString askOpenFileName(const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        questions.append({caption, folder, filter, QString()});
        if (whileAsking)
            whileAsking();
        return answers.isEmpty() ? QString() : answers.dequeue().fileName;
    }

    QString askSaveFileName(const QString& caption, const QString& suggestedName,
                            const QString& filter, QString* selectedFilter) override
    {
        questions.append({caption, suggestedName, filter, *selectedFilter});
        if (whileAsking)
            whileAsking();
        if (answers.isEmpty())
            return QString();
        const Answer answer = answers.dequeue();
        if (!answer.fileType.isEmpty())
            *selectedFilter = answer.fileType;
        return answer.fileName;
    }
};

// Answers the next modal dialog of type T that opens, from inside the event loop that its
// exec() runs. Stops looking when it goes out of scope, so a dialog that never opened cannot
// be answered by a stale watcher later.
template<class T>
class DialogAnswer
{
public:
    explicit DialogAnswer(std::function<void(T*)> answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer.stop();
                ++opened;
                answer(dialog);
            }
        });
        timer.start(10);
    }

    int opened = 0;

private:
    QTimer timer;
};

// Answers the next MessageDlg with the button of `role`, or dismisses it (as Esc does) when
// `role` is InvalidRole; remembers the text and how the label shows it.
class MessageAnswer : public DialogAnswer<MessageDlg>
{
public:
    explicit MessageAnswer(QDialogButtonBox::ButtonRole role = QDialogButtonBox::AcceptRole)
        : DialogAnswer<MessageDlg>([this, role](MessageDlg* dialog) {
              text = dialog->label->text();
              format = dialog->label->textFormat();
              QAbstractButton* chosen = nullptr;
              for (QAbstractButton* button : dialog->buttonBox->buttons()) {
                  buttons.append(button->text());
                  if (dialog->buttonBox->buttonRole(button) == role)
                      chosen = button;
              }
              if (chosen)
                  chosen->click();
              else
                  dialog->reject();
          })
    {
    }

    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
};

// Answers the MessageDlgs that open one after another with the buttons of `roles` in turn (a
// box for which no role is left stays open), and keeps each box's text.
class MessageAnswers
{
public:
    explicit MessageAnswers(QList<QDialogButtonBox::ButtonRole> roles) : roles(std::move(roles))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<MessageDlg*>(QApplication::activeModalWidget());
            if (!dialog || this->roles.isEmpty())
                return;
            texts.append(dialog->label->text());
            const QDialogButtonBox::ButtonRole role = this->roles.takeFirst();
            for (QAbstractButton* button : dialog->buttonBox->buttons()) {
                if (dialog->buttonBox->buttonRole(button) == role) {
                    button->click();
                    return;
                }
            }
            dialog->reject();
        });
        timer.start(10);
    }

    QStringList texts;

private:
    QList<QDialogButtonBox::ButtonRole> roles;
    QTimer timer;
};

#endif
