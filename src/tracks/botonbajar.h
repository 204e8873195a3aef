#pragma once

#include "records/tema.h"

#include <QPointer>
#include <QWidget>

class Descargas;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// A track's download button: on disk (click shows the file), downloading with its progress,
// prepared for dragging, or to download. It follows the download manager's maps and never shows
// a failure itself (that is the manager's warning).
class BotonBajar : public QWidget
{
    Q_OBJECT
public:
    enum class Estado { enDisco, bajando, preparado, bajar };

    BotonBajar(const Tema& tema, bool compacto, Descargas& dl, QWidget* parent = nullptr);
    explicit BotonBajar(const Tema& tema, bool compacto = false, QWidget* parent = nullptr);

    Estado estado() const { return m_estado; }
    // The percentage text while downloading ("99%").
    QString porcentaje() const;

    static Estado estadoDe(const Tema& tema, bool compacto, const Descargas& dl);

private:
    void actualizar();

    Tema m_tema;
    bool m_compacto;
    QPointer<Descargas> m_dl;
    Estado m_estado = Estado::bajar;
    QStackedLayout* m_pilas;
    QPushButton* m_enDisco;
    QProgressBar* m_barra;
    QLabel* m_cifra;
    QPushButton* m_bajar;
};

// Fetches a track into the prepared files when the pointer rests on `vista` for 0.35 s, so that a
// later drag finds a copy at once. Leaving cancels nothing: the wait then finds the pointer gone.
void preparaAlPasar(QWidget* vista, const Tema& tema, Descargas& dl);
void preparaAlPasar(QWidget* vista, const Tema& tema);
