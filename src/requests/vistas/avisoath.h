#pragma once

#include "requests/peticion.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class Peticiones;
class QFont;
class QPainter;
class QPalette;
class QVBoxLayout;

// The ATH Móvil tips of a request that wait for the DJ: one line per tip, in the request's order, with
// the buttons that confirm it arrived or say it did not. Compact (the companion's pane): smaller text
// on one line and "✓" / "✗"; full: up to two lines and the buttons' whole titles. It shows nothing
// for a request without such tips, and follows the request it is handed.
class AvisoATH : public QWidget
{
    Q_OBJECT
public:
    AvisoATH(const Peticion& p, bool compacto, Peticiones& pet, QWidget* parent = nullptr);

    const Peticion& peticion() const { return m_p; }
    void setPeticion(const Peticion& p);
    bool compacto() const { return m_compacto; }

    // The text of one tip's line.
    static QString texto(const ATHPendiente& a);
    static QString tituloSi(bool compacto);
    static QString tituloNo(bool compacto);
    static QString ayudaSi();
    static QString ayudaNo();

    // The same lines painted inside a row (the requests list paints its rows): where each tip's
    // text and buttons go in a column `ancho` wide whose top-left corner is `origen`.
    struct Linea
    {
        QString id;
        // The whole line, its text and its two buttons.
        QRectF caja;
        QRectF texto;
        QRectF si;
        QRectF no;
    };
    static QList<Linea> disponer(const Peticion& p, bool compacto, const QFont& base, const QPointF& origen, qreal ancho);
    // The height of all the lines, 0 without pending tips.
    static qreal alto(const QList<Linea>& lineas);
    static void pintar(QPainter& pintor, const QList<Linea>& lineas, const Peticion& p, bool compacto,
                       const QPalette& paleta, const QFont& base);

private:
    void construir();

    Peticion m_p;
    bool m_compacto;
    bool m_vacio = false;
    Peticiones& m_pet;
    QVBoxLayout* m_lineas;
};
