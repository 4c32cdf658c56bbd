#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class Api1;
class QLineEdit;
class QPushButton;

// The small modal dialog that names a paragraph style and says what to do with it: "créer",
// "modif", "suppr" or "annul". Only the paragraph dialog's save flow opens it, which then carries
// the action out. Unattended it shows nothing: it is recorded (kind "style", the name as prompt,
// the four captions as buttons) and takes its answer from the queue, a caption or a list of a
// caption and the name; with none it answers "Annul.".
class frmSty : public QWidget {
    Q_OBJECT
public:
    explicit frmSty(QWidget *parent = nullptr);
    ~frmSty() override;

    // Where the dialog opens on the screen, twips.
    std::int32_t T = 0;
    std::int32_t l = 0;
    // The chosen action; empty until the first choice.
    QString retour;

    QLineEdit *txtName = nullptr;

    // Shows the dialog modally and returns once an action is chosen. Closing it by its frame is
    // "annul" with an empty name.
    void showModalChoice();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Activation: back to `T`, `l`, above all windows.
    void Form_Activate();
    void choose(const QString &action);
    void answerUnattended();

    std::unique_ptr<Api1> m_api; // created on activation, released by each button
    QPushButton *cmdSuppr = nullptr;
    QPushButton *cmdCreer = nullptr;
    QPushButton *CmdModif = nullptr;
    QPushButton *cmdAnnul = nullptr;
};
