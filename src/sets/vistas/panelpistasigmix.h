#pragma once

#include "sets/vistas/modelossets.h"
#include "vdj/library/pistavdj.h"

#include <QList>
#include <QWidget>

class LineaTexto;
class QAbstractButton;
class QLabel;
class QToolButton;

// The chosen track above the browser's list: a play button, title, artist and genre, its tempo,
// Camelot key, length and energy, and a button with the track's menu.
class PanelPistaSigmix : public QWidget
{
    Q_OBJECT
public:
    PanelPistaSigmix(const ModelosSets& m, QWidget* parent = nullptr);

    void poner(const PistaVDJ& p, const QList<PistaVDJ>& lista);
    const PistaVDJ& pista() const { return m_p; }

    // "Artista · Género" without the empty ones.
    static QString subtitulo(const PistaVDJ& p);
    // The four figures, in order: tempo, key, time, energy ("–" for what is missing).
    static QStringList datos(const PistaVDJ& p);

    // What it shows, for tests.
    QString titulo() const;
    QStringList datosVistos() const;
    QAbstractButton* botonTocar() const { return m_tocar; }
    QToolButton* botonMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    ModelosSets m_m;
    PistaVDJ m_p;
    QList<PistaVDJ> m_lista;
    QAbstractButton* m_tocar;
    LineaTexto* m_titulo;
    LineaTexto* m_subtitulo;
    QList<QLabel*> m_valores;
    QToolButton* m_menu;
};
