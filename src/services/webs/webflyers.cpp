/*
 * Shows the service's web pages in a pane and keeps them supplied with the member's access token.
 * A message from the page crosses the web channel and ends in pasarToken, as does a timer loop;
 * both wait for the account and then check the address on show before running any script.
 * Navigations, downloads and the token are each judged by address, with esPaginaDelServicio as the
 * strict test and esAfuera as the looser one. A failed load swaps the view for a notice, and the
 * retry swaps them back and loads the remembered address.
 */
#include "services/webs/webflyers.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/reloj.h"
#include "services/webs/avisoweb.h"
#include "services/webs/perfilesweb.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

class SelectorSistema final : public SelectorImagenes
{
public:
    // A cancelled single choice comes back from Qt as an empty string, so it is turned into an
    // empty list and not into a list holding one empty path.
    QStringList imagenes(QWidget* padre, bool varios) override
    {
        const QString titulo = L("Elegir imágenes");
        const QString filtro = L("Imágenes") + QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.tif *.tiff *.svg *.heic)");
        if (varios)
            return QFileDialog::getOpenFileNames(padre, titulo, QString(), filtro);
        const QString una = QFileDialog::getOpenFileName(padre, titulo, QString(), filtro);
        return una.isEmpty() ? QStringList() : QStringList{una};
    }
};

// Not owned: whoever installs a picker keeps it alive until another one, or nullptr, is installed.
SelectorImagenes* g_selector = nullptr;

// Compares exact lower-case text, so callers lower the host first. QUrl gives an IPv6 host without
// its brackets, hence the bare "::1".
bool esLoopback(const QString& host)
{
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1";
}

// Fills in the scheme's default port, so an address that writes :443 under https equals one that
// leaves it out.
int puertoDe(const QUrl& u)
{
    return u.port(u.scheme().toLower() == u"https" ? 443 : 80);
}

// The page's side of "flyers": WebKit's message handler over the web channel. A message posted before
// the channel is up waits for it.
QString guionPuente()
{
    // Qt's client code goes ahead of the bridge in the same script, because the bridge builds a
    // QWebChannel as soon as it runs. Early messages are only counted, since their content is
    // dropped anyway; three posts before the channel is up become three calls once it is.
    QFile canal(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString cliente = canal.open(QIODevice::ReadOnly) ? QString::fromUtf8(canal.readAll()) : QString();
    return cliente + QStringLiteral(R"JS(
(function () {
    var puente = null, pendientes = 0;
    window.webkit = window.webkit || {};
    window.webkit.messageHandlers = window.webkit.messageHandlers || {};
    window.webkit.messageHandlers.flyers = {
        postMessage: function () {
            if (puente) puente.postMessage('');
            else pendientes++;
        }
    };
    new QWebChannel(qt.webChannelTransport, function (canal) {
        puente = canal.objects.flyers;
        for (; pendientes > 0; pendientes--) puente.postMessage('');
    });
})();
)JS");
}

} // namespace

void PuenteFlyers::postMessage(const QVariant&)
{
    Q_EMIT mensaje();
}

SelectorImagenes& SelectorImagenes::actual()
{
    // Built on the first call and kept for the life of the process, so the reference returned
    // stays valid when no picker is installed.
    static SelectorSistema sistema;
    return g_selector ? *g_selector : sistema;
}

void SelectorImagenes::instalar(SelectorImagenes* selector)
{
    g_selector = selector;
}

WebFlyers::WebFlyers(const QUrl& url, PerfilesWeb& perfiles, Cuenta& cuenta, Avisos& avisos, QWidget* parent)
    : PanelWeb(perfiles.flyers(), parent), m_url(url), m_cuenta(cuenta), m_avisos(avisos)
{
    setObjectName(QStringLiteral("webFlyers"));
    montar();

    m_puente = new PuenteFlyers(this);
    connect(m_puente, &PuenteFlyers::mensaje, this, &WebFlyers::pasarToken);
    m_canal = new QWebChannel(this);
    // The script reads canal.objects.flyers, so this name and the one in guionPuente must stay
    // equal.
    m_canal->registerObject(QStringLiteral("flyers"), m_puente);
    // The channel's transport exists only in the world named here, so the script below has to run
    // in that same world; the page's own code also lives there and can see the handler.
    pagina()->setWebChannel(m_canal, QWebEngineScript::MainWorld);

    QWebEngineScript puente;
    puente.setName(QStringLiteral("flyers"));
    puente.setSourceCode(guionPuente());
    // At document creation the handler is in place before the page's own scripts look for it.
    puente.setInjectionPoint(QWebEngineScript::DocumentCreation);
    puente.setWorldId(QWebEngineScript::MainWorld);
    puente.setRunsOnSubFrames(false);
    pagina()->scripts().insert(puente);

    // The signal belongs to the profile and not to this page, which is why alDescargar checks the
    // page first.
    connect(perfil(), &QWebEngineProfile::downloadRequested, this, &WebFlyers::alDescargar);

    m_fallo = new AvisoWeb("exclamationmark.circle", L("No se pudo abrir esta página"), L("Vuelve a intentar en un rato."),
                           this);
    m_fallo->setObjectName(QStringLiteral("falloWeb"));
    m_fallo->hide();
    layout()->addWidget(m_fallo);
    connect(m_fallo, &AvisoWeb::reintentar, this, &WebFlyers::reintentar);
    connect(pagina(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& carga) {
        // A navigation the pane itself refused (an address for the browser) ends as aborted: not a failure.
        constexpr int kAbortada = -3;
        if (carga.status() == QWebEngineLoadingInfo::LoadFailedStatus
            && !(carga.errorDomain() == QWebEngineLoadingInfo::InternalErrorDomain && carga.errorCode() == kAbortada))
            mostrarFallo(carga.url());
    });
    // This signal brings no address, so the one last requested stands in for it.
    connect(this, &PanelWeb::cargaCortada, this, [this] { mostrarFallo(pagina()->requestedUrl()); });

    // Loading comes after the connections above, so a failure of the very first load is also
    // shown.
    cargar(m_url);
    renovar();
}

WebFlyers::~WebFlyers()
{
    // The page goes first (PanelWeb), and with it every call into the channel.
    pagina()->setWebChannel(nullptr);
}

void WebFlyers::renovar()
{
    // The pane is passed as a parameter because a coroutine keeps its parameters, while the
    // captures of this temporary lambda would be gone after the first wait. The QPointer is tested
    // again after each wait, as the pane may have closed meanwhile. The wait comes first: the page
    // gets nothing from this loop until 600 seconds have passed.
    [](QPointer<WebFlyers> yo) -> QCoro::Task<> {
        while (yo) {
            if (!co_await Reloj::actual().esperar(kRenovar) || !yo)
                co_return;
            yo->pasarToken();
        }
    }(QPointer<WebFlyers>(this));
}

QString WebFlyers::guionToken(const QString& token)
{
    // JSON does the quoting, so no character of the token can end the string early: a"b gives
    // ["a\"b"], and [0] takes the text back out. The leading test makes the script do nothing on a
    // page that has no flyersToken.
    const QByteArray lista = QJsonDocument(QJsonArray{token}).toJson(QJsonDocument::Compact);
    return QStringLiteral("window.flyersToken && window.flyersToken(") + QString::fromUtf8(lista) + QStringLiteral("[0])");
}

void WebFlyers::pasarToken()
{
    // The account is held by reference across the wait, so it must outlive it; the pane need not,
    // thanks to the QPointer.
    [](QPointer<WebFlyers> yo, Cuenta& cuenta) -> QCoro::Task<> {
        const std::optional<QString> token = co_await cuenta.token();
        if (!token || token->isEmpty() || !yo)
            co_return;
        // Whatever the page did meanwhile, the token goes only to the service's own page.
        if (!esPaginaDelServicio(yo->pagina()->url()))
            co_return;
        yo->pagina()->runJavaScript(guionToken(*token), QWebEngineScript::MainWorld);
    }(QPointer<WebFlyers>(this), m_cuenta);
}

bool WebFlyers::esPaginaDelServicio(const QUrl& direccion)
{
    const QUrl raiz = raizWeb();
    const QString esquema = direccion.scheme().toLower();
    const QString host = direccion.host().toLower();
    const QString dominio = raiz.host().toLower();
    if (esquema != raiz.scheme().toLower() || host.isEmpty() || dominio.isEmpty())
        return false;
    // Any program of this machine can listen on a loopback port: only the service's own one counts.
    if (esLoopback(host) || esLoopback(dominio))
        return host == dominio && puertoDe(direccion) == puertoDe(raiz);
    // The added dot makes the match stop at a whole label: a host that merely ends in the same
    // letters as the domain is refused.
    return host == dominio || host.endsWith(u'.' + dominio);
}

// Looser than esPaginaDelServicio: http and https both stay, whatever the service's own scheme. A
// page may therefore remain in the pane and still be denied the token and downloads.
bool WebFlyers::esAfuera(const QUrl& direccion)
{
    const QString esquema = direccion.scheme().toLower();
    if (esquemaPropio(direccion))
        return false;
    if (esquema != u"http" && esquema != u"https")
        return true;
    const QString host = direccion.host().toLower();
    if (host.isEmpty())
        return true;
    if (esLoopback(host))
        return !esPaginaDelServicio(direccion);
    const QString dominio = dominioServicio().toLower();
    return !(!dominio.isEmpty() && (host == dominio || host.endsWith(u'.' + dominio)));
}

QUrl WebFlyers::direccionEditor(const std::optional<QString>& token)
{
    QUrl u = raizWeb();
    u.setPath(QStringLiteral("/flyers/"));
    if (token && !token->isEmpty()) {
        // Only letters and digits as they are: the unreserved marks too are encoded.
        const QByteArray cifrado = QUrl::toPercentEncoding(*token, QByteArray(), QByteArrayLiteral("-._~"));
        u.setFragment(QStringLiteral("tok=") + QString::fromLatin1(cifrado), QUrl::TolerantMode);
    }
    return u;
}

bool WebFlyers::aceptar(const QUrl& direccion, QWebEnginePage::NavigationType tipo, bool principal)
{
    if (direccion.isEmpty() || esquemaPropio(direccion))
        return true;
    const QString esquema = direccion.scheme().toLower();
    const bool web = esquema == u"http" || esquema == u"https";
    // Frames inside the page load what they like, but never hand an address to another program.
    if (!principal && web)
        return true;
    if (principal && !esAfuera(direccion))
        return true;
    // What gets here is an outside address in the main frame, or a scheme other than http and
    // https in an inner frame. The latter leaves only on a clicked link; otherwise it is dropped
    // without a word.
    if (principal || tipo == QWebEnginePage::NavigationTypeLinkClicked) {
        QUrl afuera = direccion;
        // A redirect keeps the fragment it came with: the token never leaves with it.
        if (afuera.fragment().startsWith(QLatin1String("tok=")))
            afuera.setFragment(QString());
        entregarAfuera(afuera);
    }
    return false;
}

QStringList WebFlyers::elegirArchivos(QWebEnginePage::FileSelectionMode modo, const QStringList&)
{
    QStringList elegidos =
        SelectorImagenes::actual().imagenes(this, modo == QWebEnginePage::FileSelectOpenMultiple);
    // An installed picker may return several files even when one was asked for, so the list is cut
    // to the first.
    if (modo != QWebEnginePage::FileSelectOpenMultiple && elegidos.size() > 1)
        elegidos = elegidos.mid(0, 1);
    return elegidos;
}

QString WebFlyers::carpetaDescargas()
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::homePath() + QStringLiteral("/Downloads");
    return carpeta;
}

QString WebFlyers::nombreSeguro(const QString& propuesto)
{
    // Only the last component: "../x/name" is "name".
    QString nombre = propuesto;
    const qsizetype corte = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    if (corte >= 0)
        nombre = nombre.mid(corte + 1);
    QString limpio;
    // Format characters include the invisible marks that reverse text direction and can make a
    // name display with a false extension.
    for (const QChar c : std::as_const(nombre))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            limpio += c;
    limpio = limpio.trimmed();
    if (limpio.isEmpty() || limpio == u"." || limpio == u"..")
        limpio = QStringLiteral("flyer");
    // At most kTopeNombre bytes, the extension kept when it fits.
    const qsizetype punto = limpio.lastIndexOf(u'.');
    // A dot in first place starts a hidden name, not an extension, so ".png" is all base.
    const QString ext = punto > 0 ? limpio.mid(punto) : QString();
    QString base = punto > 0 ? limpio.left(punto) : limpio;
    // An extension of 127 bytes or more is treated as plain text and the whole name is cut from
    // its end.
    if (ext.toUtf8().size() >= kTopeNombre / 2) {
        base = limpio;
        while (base.toUtf8().size() > kTopeNombre)
            base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
        return base;
    }
    // 300 letters "a" plus ".png" lose 49 letters: 251 + 4 = 255 bytes. A surrogate pair goes as a
    // unit, so no half is left behind.
    while ((base + ext).toUtf8().size() > kTopeNombre)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + ext;
}

QString WebFlyers::nombreLibre(const QString& carpeta, const QString& nombre, const QSet<QString>& apartados)
{
    const QDir dir(carpeta);
    const auto libre = [&](const QString& n) { return !apartados.contains(n) && !QFileInfo::exists(dir.filePath(n)); };
    if (libre(nombre))
        return nombre;
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString ext = punto > 0 ? nombre.mid(punto) : QString();
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    // Each try starts again from the full base and trims just enough for its mark: with a 251-byte
    // base and ".png", " (2)" leaves 247 bytes.
    for (int n = 2;; ++n) {
        const QString marca = QStringLiteral(" (") + QString::number(n) + u')';
        QString recorte = base;
        while ((recorte + marca + ext).toUtf8().size() > kTopeNombre && !recorte.isEmpty())
            recorte.chop(1);
        const QString otro = recorte + marca + ext;
        if (libre(otro))
            return otro;
    }
}

bool WebFlyers::descargaPermitida(const QUrl& origen) const
{
    if (!esPaginaDelServicio(pagina()->url()))
        return false;
    const QString esquema = origen.scheme().toLower();
    // A data address names no host, so the check of the page above is the only one it can get.
    if (esquema == u"data")
        return true;
    // The path of a blob address is itself an address, that of the origin which made it, and it is
    // judged like any other.
    if (esquema == u"blob")
        return esPaginaDelServicio(QUrl(origen.path()));
    return esPaginaDelServicio(origen);
}

void WebFlyers::alDescargar(QWebEngineDownloadRequest* descarga)
{
    if (descarga->page() != pagina())
        return;
    if (!descargaPermitida(descarga->url())) {
        anotar(QStringLiteral("Flyers: descarga rechazada (esquema \"") + descarga->url().scheme().toLower()
               + QStringLiteral("\")"));
        descarga->cancel();
        return;
    }
    const QString carpeta = carpetaDescargas();
    QDir().mkpath(carpeta);
    const QString propuesto = descarga->suggestedFileName().isEmpty() ? descarga->downloadFileName()
                                                                       : descarga->suggestedFileName();
    const QString nombre = nombreLibre(carpeta, nombreSeguro(propuesto), m_apartados);
    // The name is reserved at once, as the file may not be on disk yet when a second download asks
    // for the same one.
    m_apartados.insert(nombre);
    descarga->setDownloadDirectory(carpeta);
    descarga->setDownloadFileName(nombre);
    const QString ruta = QDir(carpeta).filePath(nombre);
    connect(descarga, &QWebEngineDownloadRequest::stateChanged, this,
            [this, nombre, ruta](QWebEngineDownloadRequest::DownloadState estado) {
                // Any other state is final, so the name is released after a cancel or an
                // interruption as well as on success.
                if (estado == QWebEngineDownloadRequest::DownloadRequested
                    || estado == QWebEngineDownloadRequest::DownloadInProgress)
                    return;
                m_apartados.remove(nombre);
                if (estado == QWebEngineDownloadRequest::DownloadCompleted) {
                    m_avisos.setNota(L("Flyer guardado en Descargas"));
                    Q_EMIT descargado(ruta);
                }
            });
    descarga->accept();
}

void WebFlyers::mostrarFallo(const QUrl& direccion)
{
    // The address without its fragment in the log: the editor's carries the member's token.
    anotar(QStringLiteral("Flyers: la página no cargó (") + direccion.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString()
           + QStringLiteral(")"));
    // The full address is kept, fragment included, so the retry loads exactly what failed.
    m_fallida = direccion.isEmpty() ? m_url : direccion;
    vista()->hide();
    m_fallo->show();
}

void WebFlyers::reintentar()
{
    m_fallo->hide();
    vista()->show();
    cargar(m_fallida);
}
