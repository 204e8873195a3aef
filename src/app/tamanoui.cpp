#include "tamanoui.h"

#include "idioma.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

namespace TamanoUI {

const QList<double>& opciones()
{
    static const QList<double> o{0.8, 0.85, 0.9, 1.0, 1.1, 1.25};
    return o;
}

double actual()
{
    return 1.0;
}

void olvidarSiApagado()
{
    if (!activo)
        QSettings().remove(clave);
}

namespace {
qint64 porcentaje(double factor)
{
    return static_cast<qint64>(std::round(factor * 100));
}
}

void paso(int n)
{
    const auto& o = opciones();
    qsizetype indice = o.indexOf(actual());
    if (indice < 0)
        indice = 3;
    const double nuevo = n == 0 ? 1.0 : o.at(std::clamp<qsizetype>(indice + n, 0, o.size() - 1));
    QSettings().setValue(clave, nuevo);
    if (nota)
        nota(L("Tamaño de la app: %lld %", porcentaje(nuevo)));
}

QString texto(double factor)
{
    if (factor == 0.8)
        return L("80 % (lo más chico)");
    if (factor == 1.0)
        return L("100 % (normal)");
    if (factor == 1.25)
        return L("125 % (lo más grande)");
    return QString::number(porcentaje(factor)) + QStringLiteral(" %");
}

void agregarMenu(QMenu& menu)
{
    const struct
    {
        const char* titulo;
        QKeySequence atajo;
        int n;
    } comandos[] = {
        {QT_TRID_NOOP("Agrandar la app"), QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
        {QT_TRID_NOOP("Achicar la app"), QKeySequence(Qt::CTRL | Qt::Key_Minus), -1},
        {QT_TRID_NOOP("Tamaño normal"), QKeySequence(Qt::CTRL | Qt::Key_0), 0},
    };
    for (const auto& c : comandos) {
        QAction* a = menu.addAction(L(c.titulo));
        a->setShortcut(c.atajo);
        QObject::connect(a, &QAction::triggered, [n = c.n] { paso(n); });
    }
    menu.addSeparator();
}

} // namespace TamanoUI

Escalado::Escalado(QWidget* contenido, QWidget* parent) : QWidget(parent), m_contenido(contenido)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    if (m_contenido)
        capa->addWidget(m_contenido);
}
