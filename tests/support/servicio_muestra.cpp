/*
 * Fills a whole set of fake services with one coherent sample account: a music pool, playlists,
 * likes, messages, a night of requests, a DJ directory and a staff console. The constructor builds
 * the helper services on one ServicioFalso and then loads their data, reusing the same tracks, DJs
 * and member ids across them. It also registers a few routes of its own, for the pool's playlists
 * and the saved filters, and the destructor withdraws those. Saved filters live in m_favoritos and
 * change as requests arrive.
 */
#include "servicio_muestra.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Text that does not parse, or is not an object, gives an empty object with no error, so a typo in
// a sample below shows up as missing data.
QJsonObject deJsonMuestra(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Decodes as UTF-8 because the sample texts hold accents and signs such as "¿", which a Latin-1
// conversion would garble.
QString sm(const char* t)
{
    return QString::fromUtf8(t);
}

// A track as the program writes it in its own records (playlists, likes).
QJsonObject temaMuestra(int n)
{
    // Id, title, artist and bpm follow the same formulas as the pool tracks in the constructor, so
    // n from 0 to 23 names a track the pool holds. For n = 7 that is id "1007", "Canción 7",
    // "Artista 3" and 97 bpm.
    return QJsonObject{{sm("id"), QString::number(1000 + n)}, {sm("origen"), sm("pool")},
                       {sm("titulo"), QStringLiteral("Canción %1").arg(n)}, {sm("artista"), QStringLiteral("Artista %1").arg(n % 4)},
                       {sm("version"), QString()}, {sm("genero"), sm("salsa")}, {sm("ext"), sm("mp3")}, {sm("bpm"), 90 + n},
                       {sm("esVideo"), false}, {sm("duracion"), 180}};
}

// A community DJ with the counts and places the directory shows.
QJsonObject djMuestra(qint64 id, const char* slug, const char* nombre, const char* pais)
{
    // Starts from the basic DJ object and sets the directory fields on top. Followers depend on
    // the id, so the DJs differ: id 1 has 13 and id 9 has 21.
    QJsonObject d = ServicioDJsFalso::dj(id, sm(slug), sm(nombre));
    d.insert(sm("pais"), sm(pais));
    d.insert(sm("region"), sm("Centro"));
    d.insert(sm("n_playlists"), 2);
    d.insert(sm("seguidores"), 12 + id);
    d.insert(sm("generos"), QJsonArray{sm("salsa"), sm("cumbia")});
    return d;
}

} // namespace

// Members are built in the order the class declares them, not the order written here. As venues
// receives peticiones, that one has to be declared first if it is to be ready for use.
ServicioMuestra::ServicioMuestra(ServicioFalso& servicio, const QByteArray& personal)
    : pool(servicio, kBase), playlists(servicio), meGusta(servicio), miembro(servicio), peticiones(servicio),
      venues(peticiones, servicio), tarjeta(servicio), djs(servicio),
      admin(servicio, personal, QByteArrayLiteral("sin-personal")), clientes(servicio), webs(servicio), m_servicio(servicio)
{
    // The pool: three genres of eight tracks, the last of each a video.
    const char* generos[][2] = {{"salsa", "Salsa"}, {"cumbia", "Cumbia"}, {"reggaeton", "Reggaeton"}};
    // n runs on across the genres while i restarts, so ids stay unique: 1000 to 1007 are salsa,
    // 1008 to 1015 cumbia, 1016 to 1023 reggaeton.
    int n = 0;
    for (const auto& g : generos) {
        pool.generos.append({sm(g[0]), sm(g[1])});
        // Within each genre, i = 7 is the video, and i = 0, 3 and 6 carry the "Extended" version;
        // the rest have an empty one.
        for (int i = 0; i < 8; ++i, ++n)
            pool.temas.append(ServicioPoolFalso::tema(QString::number(1000 + n), QStringLiteral("Canción %1").arg(n),
                                                      QStringLiteral("Artista %1").arg(n % 4), sm(g[0]), 90 + n, i == 7,
                                                      180, i % 3 == 0 ? sm("Extended") : QString()));
    }

    // The member's playlists and likes.
    QJsonArray boda;
    // These are ids 1000 to 1005, all of them salsa tracks in the pool.
    for (int i = 0; i < 6; ++i)
        boda.append(temaMuestra(i));
    playlists.playlists = {ServicioPlaylistsFalso::playlist(sm("P1"), sm("Boda"), 1000, boda),
                           ServicioPlaylistsFalso::playlist(sm("P2"), sm("Cumpleaños"), 900, QJsonArray{temaMuestra(7)})};
    // Going through poner gives each like its key and mark: "pool:1010" gets 1001 and "pool:1014"
    // gets 1005. A pull with "desde" 1003 would then return the last two.
    for (int i = 0; i < 5; ++i)
        meGusta.poner(temaMuestra(10 + i), 1'700'000'000 + i);

    // The staff's messages, the announcements and today's counters.
    miembro.anuncios = QJsonArray{
        ServicioMiembroFalso::anuncio(sm("2"), sm("Mantenimiento el domingo a las 3:00"), sm("Importante"), sm("2026-12-16 10:00:00")),
        ServicioMiembroFalso::anuncio(sm("1"), sm("Cuarenta canciones nuevas de salsa"), sm("Aviso"), sm("2026-12-10 18:30:00"))};
    // Listed newest first, with one unread and one read, so marking "m2" leaves nothing unread.
    miembro.mensajes = {ServicioMiembroFalso::mensaje(sm("m2"), sm("¿Te llegó la factura?")),
                        ServicioMiembroFalso::mensaje(sm("m1"), sm("Bienvenido a Vireluna"), true)};
    // The counters handler sends this object as it stands; nothing here counts it down or updates
    // it.
    miembro.hoy = QJsonObject{{sm("sin_limite"), 12}, {sm("con_limite"), 8}, {sm("tope"), 10}, {sm("reinicia_en"), 7500}};

    // A night of requests and tips, on the DJ's own profile beside two venues.
    QJsonArray pedidas;
    // One state per request, read by index, so the list must be as long as the loop below. Request
    // ids start at 1: the entry at index 4 is request "5", a new one and the only karaoke request.
    const char* estados[] = {"nueva", "nueva", "en_cola", "tocada", "nueva", "rechazada"};
    for (int i = 0; i < 6; ++i)
        pedidas.append(ServicioPeticionesFalso::peticion(
            QString::number(i + 1), sm(estados[i]), i == 4 ? sm("karaoke") : sm("musica"),
            QJsonObject{{sm("titulo"), QStringLiteral("Canción %1").arg(i)}, {sm("artista"), QStringLiteral("Artista %1").arg(i % 4)},
                        {sm("nombre"), QStringLiteral("Invitado %1").arg(i)}, {sm("mensaje"), sm("¡Para la mesa 4!")}}));
    // One whole and one fractional amount, 17.5 in total, each from a different payment service.
    const QJsonArray propinas{ServicioPeticionesFalso::propina(sm("t1"), 5, sm("paypal"), QJsonObject{{sm("nombre"), sm("Ana")}}),
                              ServicioPeticionesFalso::propina(sm("t2"), 12.5, sm("stripe"), QJsonObject{{sm("nombre"), sm("Beto")}})};
    QJsonObject noche = ServicioPeticionesFalso::noche(pedidas, propinas);
    // The three profiles differ on purpose in shape: the DJ's own, a venue with karaoke set to 0
    // in its config, and a paused venue with no city or config.
    noche.insert(sm("perfiles"), QJsonArray{deJsonMuestra(R"({"id":"yo","venue":false,"nombre":"DJ Luna"})"),
                                            deJsonMuestra(R"({"id":"7","venue":true,"nombre":"Bar Luna","ciudad":"Lima",
                                                             "config":{"karaoke":0}})"),
                                            deJsonMuestra(R"({"id":"8","venue":true,"nombre":"Club Sol","pausado":true})")});
    // Names the current profile by its id, so it must match one of the entries in "perfiles".
    noche.insert(sm("perfil"), sm("yo"));
    // Assigned once the night has its profiles and its current profile.
    peticiones.estado = noche;
    peticiones.seguirMarcas = true;
    venues.paises = QJsonArray{deJsonMuestra(R"({"codigo":"PE","nombre":"Perú"})"), deJsonMuestra(R"({"codigo":"CL","nombre":"Chile"})")};
    tarjeta.tarjeta = deJsonMuestra(R"({"slug":"dj-luna","nombre":"DJ Luna","bio":"Salsa y cumbia toda la noche"})");

    // The DJ directory: featured DJs, curators, shared playlists; a profile and a playlist for any.
    const QJsonObject ana = djMuestra(1, "ana", "Ana", "PE");
    // These objects are reused in the lists and shared playlists below, so a DJ looks the same
    // wherever it appears.
    const QJsonObject beto = djMuestra(2, "beto", "Beto", "CL");
    const QJsonObject caro = djMuestra(3, "caro", "Caro", "MX");
    // One track list, ids 1020 to 1024, serves all three shared playlists.
    QJsonArray temasDJ;
    for (int i = 0; i < 5; ++i)
        temasDJ.append(temaMuestra(20 + i));
    // The order matters: later answers take entry 0 as the single playlist and entry 1 as the
    // followed one.
    const QJsonArray compartidas{ServicioDJsFalso::playlist(2, sm("Boda de verano"), ana, temasDJ),
                                 ServicioDJsFalso::playlist(5, sm("Salsa dura"), beto, temasDJ),
                                 ServicioDJsFalso::playlist(7, sm("Cumbia"), caro, temasDJ)};
    djs.responder(sm("descubrir"),
                  RespuestaFalsa::json(QJsonObject{{sm("djs"), QJsonArray{ana, beto, caro}},
                                                   {sm("destacados"), QJsonArray{ana, beto}},
                                                   {sm("curadores"), QJsonArray{caro}},
                                                   {sm("playlists"), compartidas},
                                                   {sm("playlists_tipo"), sm("semana")},
                                                   {sm("filtros"), deJsonMuestra(R"({"generos":[{"clave":"salsa","nombre":"Salsa","n":2}],
                                                                                     "paises":{"PE":{"n":1},"CL":{"n":1}}})")}}));
    // A copy of ana, so the profile-only fields added here do not leak into the directory entries.
    QJsonObject perfil = ana;
    perfil.insert(sm("bio"), sm("Salsa y cumbia en Lima"));
    perfil.insert(sm("playlists"), compartidas);
    perfil.insert(sm("noches"), QJsonArray{deJsonMuestra(R"({"codigo":"s1","ini":1900000000,"venue":"Bar Luna","ciudad":"Lima"})")});
    djs.responder(sm("perfil"), RespuestaFalsa::json(QJsonObject{{sm("dj"), perfil}}));
    // A fixed answer: "Boda de verano" comes back whichever playlist is asked for.
    djs.responder(sm("playlist"), RespuestaFalsa::json(QJsonObject{{sm("playlist"), compartidas.at(0)}}));
    djs.responder(sm("feed"), RespuestaFalsa::json(QJsonObject{{sm("playlists"), compartidas}, {sm("sigo"), 2}}));
    djs.responder(sm("playlists-seguidas"), RespuestaFalsa::json(QJsonObject{{sm("playlists"), QJsonArray{compartidas.at(1)}}}));
    // Same slug and name as the card set above, so the member is one DJ in both places.
    djs.responder(sm("yo"), RespuestaFalsa::json(QJsonObject{{sm("dj"), djMuestra(9, "dj-luna", "DJ Luna", "PE")}}));

    // The staff console: members, one member's page, the money with its latest charges, the
    // comments and announcements kept as the service keeps them.
    admin.responder(sm("resumen"), RespuestaFalsa::json(deJsonMuestra(
                                       R"({"comentarios_sin_atender":2,"reales":{"impago":3,"pago":40,"vip":2}})")));
    // The rows vary in how much they hold: the first has full dates and an email, the second a
    // month alone and a word for its last visit, the third neither. "n" repeats the number of rows
    // and must change with them.
    admin.responder(sm("djs"), RespuestaFalsa::json(deJsonMuestra(R"({"djs":[
        {"id":812,"nombre":"Ana","usuario":"ana","email":"a@correo.example","estado":"pago","vence":"2027-04-01 00:00:00",
         "visto":"2026-12-01 10:22:31","alta":"2023-01-02"},
        {"id":813,"nombre":"Beto","estado":"vip","vence":"2027-04","visto":"ayer"},
        {"id":814,"nombre":"Ceci","estado":"sin nivel"}],"n":3})")));
    // The page of member 812, the first row of the list above. Value types are mixed:
    // "pagado_total" is text while the charge's "total" is a number, and "leido" is 1, not true.
    admin.responder(sm("dj"), RespuestaFalsa::json(deJsonMuestra(
                                  R"({"id":812,"nombre":"Ana Ríos","estado":"pago","usuario":"anarios","email":"ana@correo.example",
          "alta":"2023-04-02","nivel":"Pro","vence":"2027-03-20","pagado_total":"240.5",
          "cobros":[{"fecha":"2026-01-20 08:00:00","total":20,"estado":"success","pasarela":"stripe","nivel":"Pro"}],
          "descargas":1532,"visto":"2026-12-01 14:22","computadoras":[{"id":"m-1","nombre":"Portátil de Ana","visto":"2026-12-01 14:22:05"}],
          "limite_computadoras":2,"asientos_extra":0,
          "comentarios":[{"fecha":"2026-02-01 12:00:00","tipo":"error","mensaje":"No baja","version":"3.2"}],
          "mensajes":[{"fecha":"2026-02-02 12:00:00","texto":"Hola","leido":1}],
          "bitacora":[{"cuando":"2026-02-21 10:00:30","quien":"luis","que":"nota","detalle":"llamó"}]})")));
    // The loop digit is pasted into the day, giving 2026-12-10 to 2026-12-15; past i = 9 the date
    // would be malformed. Even rows are stripe and odd ones paypal, and the user ids run from 812
    // to 817.
    QJsonArray recientes;
    for (int i = 0; i < 6; ++i)
        recientes.append(QJsonObject{{sm("fecha"), QStringLiteral("2026-12-1%1 10:00:00").arg(i)},
                                     {sm("dj"), QStringLiteral("DJ Nocturno %1").arg(i)}, {sm("total"), 24.99},
                                     {sm("pasarela"), i % 2 ? sm("paypal") : sm("stripe")}, {sm("nivel"), sm("mensual")},
                                     {sm("user_id"), 812 + i}});
    // "fallidos" is sent as an empty list, so the key is present even with no failed charges.
    admin.responder(sm("dinero"), RespuestaFalsa::json(QJsonObject{
                                      {sm("meses"), QJsonArray{deJsonMuestra(R"({"mes":"2026-11","total":1800,"cobros":90,"djs":70})"),
                                                               deJsonMuestra(R"({"mes":"2026-12","total":2100,"cobros":99,"djs":79})")}},
                                      {sm("por_pasarela"), QJsonArray{deJsonMuestra(R"({"pasarela":"stripe","djs":41})")}},
                                      {sm("recientes"), recientes},
                                      {sm("fallidos"), QJsonArray{}}}));
    // The log entry points at member 812 through "id_dj", tying it to the same sample member.
    admin.responder(sm("bitacora"), RespuestaFalsa::json(deJsonMuestra(
                                        R"({"filas":[{"cuando":"2026-12-01 10:00:30","quien":"luis","que":"nota","detalle":"llamó","id_dj":812}]})")));
    // One comment comes from member 812; the other has "id_dj" 0 and an empty name, so it belongs
    // to no listed member. Both are unattended, which agrees with the 2 written into the "resumen"
    // answer; change the two together.
    admin.ponerComentarios({deJsonMuestra(R"({"id":11,"id_dj":812,"nombre":"Ana","usuario":"ana","tipo":"informe",
                                              "fecha":"2026-12-01 14:22:05","version":"1.4.2","sistema":"Linux",
                                              "mensaje":"El programa se cerró solo.","atendido":false})"),
                            deJsonMuestra(R"({"id":12,"id_dj":0,"nombre":"","usuario":"anon","tipo":"opinion",
                                              "fecha":"2026-11-28 09:01:00","version":"1.4.1","sistema":"Linux",
                                              "mensaje":"Me gusta la nueva lista.","atendido":false})")});
    // The DJ's customers: two who left their names, one connected now, and a guest.
    clientes.respuesta = deJsonMuestra(R"({"clientes":[{"apodo":"Ana","conectado":true,"venues":["Bar Luna"],"email":"ana@correo.example"},
                                                       {"apodo":"Beto","venues":["Club Sol","Bar Luna"]}],
                                          "invitados":[{"apodo":"Mesa 4"}],"conectados":2})");

    // The pool's new playlists, each track as [artist, title, place].
    servicio.ruta(sm("POST"), kBase + sm("/app/playlists"), RespuestaFalsa::json(deJsonMuestra(R"({"playlists":[
        {"id":"nuevo-1","titulo":"Lo nuevo","sub":"Esta semana","temas":[["Artista 1","Canción 1",1],["Artista 2","Canción 2",2]]},
        {"id":"top-1","titulo":"Top 10","ranking":true,"temas":[["Artista 3","Canción 3",1],["Artista 0","Canción 4",2]]}]})")));
    // The member's saved filters.
    m_favoritos = {deJsonMuestra(R"({"id":"f1","nombre":"Salsa","filtro":{"genero":"salsa"}})")};
    // All three paths share one handler, which tells them apart by how the request's path ends.
    for (const char* ruta : {"/app/favoritos", "/app/favoritos/guardar", "/app/favoritos/quitar"})
        servicio.ruta(sm("POST"), kBase + sm(ruta), [this](const PeticionRecibida& p) { return favoritos(p); });

    // This row carries "oculto", a field that ServicioMiembroFalso::anuncio does not write for
    // members.
    admin.ponerAnuncios({deJsonMuestra(R"({"id":3,"titulo":"Nuevo pack","texto":"Ya está en el pool.","tipo":"Nuevo",
                                           "fecha":"2026-12-03 18:20:11","oculto":false})")});
}

// Covers just the routes this constructor registered itself. The body runs before the members are
// destroyed, so m_favoritos still exists while the handlers that use it are being replaced.
ServicioMuestra::~ServicioMuestra()
{
    for (const char* ruta : {"/app/playlists", "/app/favoritos", "/app/favoritos/guardar", "/app/favoritos/quitar"})
        m_servicio.ruta(sm("POST"), kBase + sm(ruta), RespuestaFalsa::json({}, 404));
}

// Every call answers with the full list as it stands after the change, so saving or removing needs
// no second request; the plain path changes nothing.
RespuestaFalsa ServicioMuestra::favoritos(const PeticionRecibida& p)
{
    if (p.ruta.endsWith(QLatin1String("/guardar"))) {
        // The filter arrives as JSON text inside a form field; text that does not parse is saved
        // as an empty filter.
        const QJsonObject filtro = QJsonDocument::fromJson(p.campo(sm("filtro")).toUtf8()).object();
        // The id comes from the current size: with only "f1" stored, the next filter saved becomes
        // "f2".
        m_favoritos.append(QJsonObject{{sm("id"), QStringLiteral("f%1").arg(m_favoritos.size() + 1)},
                                       {sm("nombre"), p.campo(sm("nombre"))}, {sm("filtro"), filtro}});
    } else if (p.ruta.endsWith(QLatin1String("/quitar"))) {
        const QString id = p.campo(sm("id"));
        // An id that matches nothing removes nothing, and the reply is still the normal list.
        m_favoritos.removeIf([&id](const QJsonObject& f) { return f.value(sm("id")).toString() == id; });
    }
    QJsonArray lista;
    for (const QJsonObject& f : m_favoritos)
        lista.append(f);
    return RespuestaFalsa::json(QJsonObject{{sm("favoritos"), lista}});
}
