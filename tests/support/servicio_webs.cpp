/*
 * Serves small HTML pages whose scripts report what happens in the browser, so a test can check it
 * from outside. Each page posts short texts such as "token:..." to "/registro", which appends them
 * to `registro`, and registrados() picks them out by prefix. The constructor registers the routes
 * with callbacks that use this object, and the destructor covers them with 404, so the service
 * must outlive it. The flyer and classifieds pages share one builder.
 */
#include "servicio_webs.h"

#include <QBuffer>
#include <QImage>

namespace {

// The destructor walks these method and path pairs. They must match the constructor's
// registrations one for one, since a route missing here would go on calling into a destroyed
// object.
const char* const kRutasWebs[][2] = {{"POST", "/wp-json/vrln/v1/vdj/orvalia-pase"},
                                     {"GET", "/crm/abc"},
                                     {"GET", "/crm/otra"},
                                     {"GET", "/flyers/"},
                                     {"GET", "/clasificados/"},
                                     {"GET", "/marco/"},
                                     {"GET", "/f.png"},
                                     {"POST", "/registro"}};

// Names the charset as well as the type, so the accented letters in the pages are read as UTF-8.
RespuestaFalsa html(const QByteArray& cuerpo)
{
    RespuestaFalsa r = RespuestaFalsa::crudo(cuerpo);
    r.tipo = QByteArrayLiteral("text/html; charset=utf-8");
    return r;
}

// Every page reports through this; links sit at fixed places so a test can click them.
const QByteArray kCabeza = QByteArrayLiteral(R"(<!doctype html><html><head><meta charset="utf-8">
<style>
body { background: #1e1e22; color: #eee; font: 15px sans-serif; margin: 0; }
.a { position: absolute; left: 20px; width: 260px; height: 34px; background: #33343a; color: #f3b33d;
     display: block; line-height: 34px; padding-left: 10px; }
h1 { position: absolute; left: 320px; top: 10px; margin: 0; }
iframe { position: absolute; left: 320px; top: 80px; width: 300px; height: 120px; border: 1px solid #555; }
</style>
<script>function anotar(t) { fetch('/registro', { method: 'POST', body: t }); }</script>
</head><body>
)");

} // namespace

ServicioWebsFalso::ServicioWebsFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    servicio.ruta(QStringLiteral("POST"), kPase, [this](const PeticionRecibida& p) { return pase(p); });
    // One callback serves both business pages; the script reports `location.pathname`, which tells
    // them apart: "crm:/crm/abc" or "crm:/crm/otra". Each link is a different case for the pane:
    // same site, another host, mail, an application's own scheme, a new window and a data address.
    const auto crm = [this](const PeticionRecibida& p) {
        RespuestaFalsa r = html(kCabeza + QByteArrayLiteral(R"(
<a class="a" id="dentro" style="top: 20px" href="/crm/otra">Otra página del negocio</a>
<a class="a" id="fuera" style="top: 70px" href="https://fuera.test/pagina">Un sitio de fuera</a>
<a class="a" id="correo" style="top: 120px" href="mailto:dj@example.com">Escribir</a>
<a class="a" id="raro" style="top: 170px" href="zoommtg://reunion/123">Reunión</a>
<a class="a" id="nueva" style="top: 220px" href="https://orvalia.test/crm/x" target="_blank">Ventana nueva</a>
<a class="a" id="datos" style="top: 270px" href="data:text/plain,hola">Datos</a>
<h1>Tu negocio</h1>
<script>anotar('crm:' + location.pathname);</script>
</body></html>)"));
        // Only the first page is held. "/crm/otra" answers at once even with `retenerCRM` set.
        r.retener = retenerCRM && p.ruta == u"/crm/abc";
        return r;
    };
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/crm/abc"), crm);
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/crm/otra"), crm);
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/flyers/"), [this](const PeticionRecibida& p) { return flyers(p); });
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/clasificados/"), [this](const PeticionRecibida& p) {
        RespuestaFalsa r = flyers(p);
        // The heading must match the one in flyers() letter for letter; otherwise nothing is
        // replaced and the page still says "Flyers".
        r.cuerpo.replace("<h1>Flyers</h1>", "<h1>Clasificados</h1>");
        return r;
    });
    // Reports whether the frame sees `window.webkit` ("marco:undefined" when it does not), then
    // asks for a token; the try keeps a missing bridge from stopping the script before the
    // download click. Tokens are reported as "marco-token:", which registrados("token:") does not
    // match.
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/marco/"), [](const PeticionRecibida&) {
        return html(kCabeza + QByteArrayLiteral(R"(<script>
anotar('marco:' + typeof window.webkit);
window.flyersToken = function (t) { anotar('marco-token:' + t); };
try { window.webkit.messageHandlers.flyers.postMessage('dame'); } catch (e) {}
var a = document.createElement('a'); a.href = '/f.png'; a.download = 'g.png';
document.body.appendChild(a); a.click();
</script></body></html>)"));
    });
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/f.png"), [](const PeticionRecibida&) {
        RespuestaFalsa r = RespuestaFalsa::crudo(imagen());
        r.tipo = QByteArrayLiteral("image/png");
        return r;
    });
    // Texts are kept in the order in which the requests arrive here, each one decoded from UTF-8.
    servicio.ruta(QStringLiteral("POST"), QStringLiteral("/registro"), [this](const PeticionRecibida& p) {
        registro << QString::fromUtf8(p.cuerpo);
        return RespuestaFalsa::crudo("ok");
    });
}

ServicioWebsFalso::~ServicioWebsFalso()
{
    for (const auto& r : kRutasWebs)
        m_servicio.ruta(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), RespuestaFalsa::json({}, 404));
}

// With "token:a", "hash:b" and "token:c" in the record, the prefix "token:" gives "a" and "c". An
// empty prefix gives back the whole record.
QStringList ServicioWebsFalso::registrados(const QString& prefijo) const
{
    QStringList salida;
    for (const QString& t : registro)
        if (t.startsWith(prefijo))
            salida << t.mid(prefijo.size());
    return salida;
}

// Encodes the picture in memory: the buffer writes straight into `datos`, and has to be open for
// writing before save() can use it.
QByteArray ServicioWebsFalso::imagen()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(QColor(240, 180, 60));
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return datos;
}

RespuestaFalsa ServicioWebsFalso::pase(const PeticionRecibida& p)
{
    // A missing token and an empty one are refused alike, before the test's own status is looked
    // at, so `estadoPase` shows only to a request that carries a token.
    if (p.consulta.queryItemValue(QStringLiteral("access_token")).isEmpty())
        return RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("rest_forbidden")}}, 401);
    QJsonObject respuesta;
    // A default QJsonValue is null, not undefined, so an untouched `urlPase` is sent as "url":
    // null. To leave the key out, the test must set it to QJsonValue::Undefined.
    if (!urlPase.isUndefined())
        respuesta.insert(QStringLiteral("url"), urlPase);
    return RespuestaFalsa::json(respuesta, estadoPase);
}

RespuestaFalsa ServicioWebsFalso::flyers(const PeticionRecibida& p)
{
    // With "marco", a frame of another origin (this machine by another name) sits in the page.
    QByteArray marco;
    // Only the presence of "marco" counts, so "?marco" without a value is enough.
    if (p.consulta.hasQueryItem(QStringLiteral("marco")))
        marco = "<iframe src=\"" + m_servicio.url(QStringLiteral("/marco/"), QStringLiteral("localhost")).toEncoded()
                + "\"></iframe>";
    // A fragment "#tok=a%20b" is reported as "hash:a b", and no fragment as "hash:". `flyersToken`
    // is defined before the page posts 'dame', so it is ready when the reply comes; without the
    // bridge the page reports "sin-puente". File inputs report names joined by commas, as in
    // "varias:a.png,b.png". The last script line opens a window with no click behind it.
    return html(kCabeza + QByteArrayLiteral(R"(
<a class="a" id="nueva" style="top: 20px" href="/flyers/otra" target="_blank">Ventana nueva</a>
<a class="a" id="bajar" style="top: 70px" href="/f.png" download="../x/f.png">Bajar el flyer</a>
<a class="a" id="fuera" style="top: 120px" href="https://fuera.test/pagina">Un sitio de fuera</a>
<a class="a" id="correo" style="top: 170px" href="mailto:dj@example.com">Escribir</a>
<input class="a" id="varias" style="top: 220px" type="file" multiple accept="image/*">
<input class="a" id="una" style="top: 270px" type="file" accept="image/*">
<h1>Flyers</h1>
)") + marco + QByteArrayLiteral(R"(
<script>
anotar('hash:' + decodeURIComponent(location.hash.replace(/^#tok=/, '')));
window.flyersToken = function (t) { anotar('token:' + t); };
if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.flyers)
    window.webkit.messageHandlers.flyers.postMessage('dame');
else
    anotar('sin-puente');
function elegidos(e) { return Array.prototype.map.call(e.target.files, function (f) { return f.name; }).join(','); }
document.getElementById('varias').onchange = function (e) { anotar('varias:' + elegidos(e)); };
document.getElementById('una').onchange = function (e) { anotar('una:' + elegidos(e)); };
window.open('/flyers/sola');
</script>
</body></html>)"));
}
