#include "walkthroughs/guionapp.h"

#include "app/cuenta.h"
#include "app/red.h"
#include "base/programa.h"
#include "playlists/misplaylists.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/textoswift.h"

#include <QPointer>

const QStringList& GuionApp::fases()
{
    static const QStringList nombres{
        QStringLiteral("1"),        QStringLiteral("2"),         QStringLiteral("3"),       QStringLiteral("4"),
        QStringLiteral("cancelar"), QStringLiteral("borrar"),    QStringLiteral("djs"),     QStringLiteral("calidad"),
        QStringLiteral("compa-djs"), QStringLiteral("ostrial"),  QStringLiteral("medidor"), QStringLiteral("reabrir"),
        QStringLiteral("compat")};
    return nombres;
}

GuionApp& GuionApp::shared()
{
    return Programa::de<GuionApp>();
}

GuionApp::GuionApp(Guion& guion, MisPlaylists& mis, Cuenta& cuenta, Red& red, QObject* parent)
    : QObject(parent), m_guion(guion), m_mis(mis), m_cuenta(cuenta), m_red(red)
{
}

GuionApp::~GuionApp() = default;

bool GuionApp::ponerFase(const QString& nombre, Fase fase)
{
    if (!fases().contains(nombre))
        return false;
    m_fases.insert(nombre, std::move(fase));
    return true;
}

void GuionApp::correr()
{
    // Once per run of the program: the playlists' start comes again with every member load (a
    // session change, the window rebuilt when companion mode ends), and a second run would mix its
    // lines and its test playlists into the first one's.
    const auto fase = Guion::fase();
    if (!fase || m_corrio)
        return;
    m_corrio = true;
    recorrer(*fase);
}

QCoro::Task<> GuionApp::recorrer(QString fase)
{
    QPointer<GuionApp> yo(this);
    m_guion.log(QStringLiteral("== fase ") + fase + QStringLiteral(" \u00B7 red ") + textoSwift::si(m_red.conectada())
                + QStringLiteral(" \u00B7 dentro ") + textoSwift::si(m_cuenta.dentro()));
    co_await m_mis.sincronizar();
    if (!yo)
        co_return;
    if (!co_await m_guion.esperar(1.0) || !yo)
        co_return;
    m_guion.log(QStringLiteral("playlists: ") + describir::resumen(m_mis.lista()).join(QStringLiteral(" \u00B7 ")));
    // Exact names only: no trimming, no case folding.
    if (const auto it = m_fases.constFind(fase); it != m_fases.cend()) {
        const Fase pasos = it.value();
        const bool entera = co_await pasos();
        if (!yo || !entera)
            co_return;
    }
    m_guion.log(QStringLiteral("== fin fase ") + fase);
    m_termino = true;
    Q_EMIT terminado();
}

QString GuionApp::estado(const MiPlaylist& playlist) const
{
    QStringList marcas;
    for (const Tema& t : playlist.temas)
        marcas << describir::marca(m_mis.estado(t));
    return marcas.join(u' ');
}
