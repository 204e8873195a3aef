#pragma once

#include "catalogue/estadobajada.h"
#include "records/tema.h"

#include <QPointer>
#include <QWidget>

class Descargas;
class QPainter;

// The on-disk mark after a track's title: the running download's percentage, or a check mark when
// the file is on disk. Rows paint it with pintar(); the widget hides itself, taking no room, when
// there is nothing to show. Both follow the download manager's maps only.
class MarcaBajada : public QWidget
{
    Q_OBJECT
public:
    MarcaBajada(const Tema& tema, Descargas& dl, QWidget* parent = nullptr);
    explicit MarcaBajada(const Tema& tema, QWidget* parent = nullptr);

    const EstadoBajada& estado() const { return m_estado; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QSizeF tamano(const EstadoBajada& estado, const QFont& base);
    // Paints the mark with its left edge at `origen.x()`, centred on `origen.y()`; answers its size.
    static QSizeF pintar(QPainter& p, const QPointF& origen, const EstadoBajada& estado, const QFont& base, qreal escala);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();

    Tema m_tema;
    QPointer<Descargas> m_dl;
    EstadoBajada m_estado;
};

// The check mark of an item known only by artist and title (a chart entry, a playlist line).
class MarcaBajadaNombre : public QWidget
{
    Q_OBJECT
public:
    MarcaBajadaNombre(const QString& artista, const QString& titulo, Descargas& dl, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();

    QString m_artista;
    QString m_titulo;
    QPointer<Descargas> m_dl;
};

// "2 de 3 bajadas" over the versions of one song.
class ConteoBajadas : public QWidget
{
    Q_OBJECT
public:
    ConteoBajadas(const QList<Tema>& temas, Descargas& dl, QWidget* parent = nullptr);

    QString texto() const { return m_conteo ? m_conteo->texto : QString(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();
    QFont letra() const;

    QList<Tema> m_temas;
    QPointer<Descargas> m_dl;
    std::optional<ConteoEnDisco> m_conteo;
};
