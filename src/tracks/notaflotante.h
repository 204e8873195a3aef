#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Avisos;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// The program's short note as a capsule over the top of a window's content, while the note is set.
// It places itself over its parent, centred at the top, and takes no room in any layout; the note
// clears itself after 3 s (the notes model's rule).
class NotaFlotante : public QWidget
{
    Q_OBJECT
public:
    explicit NotaFlotante(QWidget* parent, Avisos& avisos);
    explicit NotaFlotante(QWidget* parent);

    // The text shown, or empty while there is no note.
    QString texto() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void seguir();
    void medir();
    void colocar();
    QPoint posicion(bool dentro) const;

    QPointer<Avisos> m_avisos;
    QLabel* m_capsula;
    QGraphicsOpacityEffect* m_opacidad;
    // The running slide; its group deletes it when it ends.
    QPointer<QPropertyAnimation> m_entrada;
    bool m_dentro = false;
};
