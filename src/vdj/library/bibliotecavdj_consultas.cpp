#include "bibliotecavdj.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kColumnas = QStringLiteral(
    "p.ruta, p.titulo, p.artista, p.remix, p.genero, p.tono, p.bpm, p.duracion, p.video, p.karaoke, p.agregada");
const QString kVisible = QStringLiteral("(p.existe IS NULL OR p.existe=1)");

const QString& nivel()
{
    static const QString n = Energia::sqlNivel(QStringLiteral("e.z"), QStringLiteral("p.bpm"));
    return n;
}

bool alfanumerico(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The pieces of a text between characters that are not letters, marks or digits.
QStringList palabras(const QString& texto)
{
    QStringList r;
    QString actual;
    for (const char32_t c : texto.toUcs4()) {
        if (alfanumerico(c)) {
            actual += QStringView(QChar::fromUcs4(c));
        } else if (!actual.isEmpty()) {
            r << actual;
            actual.clear();
        }
    }
    if (!actual.isEmpty())
        r << actual;
    return r;
}

QString condicionFiltro(FiltroVDJ f)
{
    switch (f) {
    case FiltroVDJ::audio:
        return QStringLiteral("p.video=0 AND p.karaoke=0");
    case FiltroVDJ::video:
        return QStringLiteral("p.video=1 AND p.karaoke=0");
    case FiltroVDJ::karaoke:
        return QStringLiteral("p.karaoke=1");
    case FiltroVDJ::todo:
        break;
    }
    return {};
}

const QString kVentanas = QStringLiteral("p.bpm BETWEEN ? AND ? OR p.bpm BETWEEN ? AND ? OR p.bpm BETWEEN ? AND ?");

// Same tempo, double and half, in that order.
QList<ValorSQL> ventanas(double b, double t)
{
    return {b * (1 - t), b * (1 + t), 2 * b * (1 - t), 2 * b * (1 + t), 0.5 * b * (1 - t), 0.5 * b * (1 + t)};
}

} // namespace

QString BibliotecaVDJ::columnas() const
{
    return m_conEnergia ? kColumnas + QStringLiteral(", ") + nivel() : kColumnas;
}

QString BibliotecaVDJ::unionEnergia() const
{
    return m_conEnergia ? QStringLiteral(" LEFT JOIN energia e ON e.ruta=p.ruta") : QString();
}

PistaVDJ BibliotecaVDJ::pista(const Sentencia& s) const
{
    PistaVDJ p;
    p.ruta = s.texto(0);
    p.titulo = s.texto(1);
    p.artista = s.texto(2);
    p.remix = s.texto(3);
    p.genero = s.texto(4);
    p.tono = s.texto(5);
    p.bpm = s.real(6);
    p.duracion = s.real(7);
    p.video = s.entero(8) == 1;
    p.karaoke = s.entero(9) == 1;
    p.agregada = s.real(10);
    p.energia = m_conEnergia ? s.entero(11) : 0;
    return p;
}

QList<PistaVDJ> BibliotecaVDJ::pistasDe(const QString& sql, const QList<ValorSQL>& valores)
{
    QList<PistaVDJ> r;
    QMutexLocker l(&m_lock);
    Sentencia s(*m_db, sql.toUtf8());
    s.enlazarTodos(valores);
    while (s.paso())
        r.append(pista(s));
    return r;
}

std::optional<QString> BibliotecaVDJ::consulta(const QString& texto)
{
    const QStringList piezas = palabras(texto.toLower());
    if (piezas.isEmpty())
        return std::nullopt;
    // Only letters, marks and digits are left, so a quoted piece is always one plain FTS5 string:
    // quotes, operators and column filters typed by the user never reach the query syntax.
    QStringList r;
    for (const QString& p : piezas)
        r << u'"' + p + QStringLiteral("\"*");
    return r.join(u' ');
}

BibliotecaVDJ::Resultado BibliotecaVDJ::buscar(const QString& texto, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                               bool sinKaraoke, std::optional<std::pair<int, int>> energia,
                                               std::optional<std::pair<double, double>> bpm, const QStringList& keys)
{
    const auto m = consulta(texto);
    const bool conEnergia = m_conEnergia;
    QStringList condiciones;
    QList<ValorSQL> valores;
    if (m) {
        condiciones << QStringLiteral("buscar MATCH ?");
        valores << *m;
    }
    condiciones << kVisible;
    const bool rangoEnergia = energia && conEnergia;
    if (rangoEnergia) {
        condiciones << nivel() + QStringLiteral(" BETWEEN ? AND ?");
        valores << qint64(energia->first) << qint64(energia->second);
    }
    if (bpm) {
        condiciones << QStringLiteral("p.bpm BETWEEN ? AND ?");
        valores << bpm->first << bpm->second;
    }
    if (!keys.isEmpty()) {
        QStringList marcas;
        for (const QString& k : keys) {
            marcas << QStringLiteral("?");
            valores << k;
        }
        condiciones << QStringLiteral("p.tono IN (") + marcas.join(u',') + u')';
    }
    if (const QString f = condicionFiltro(filtro); !f.isEmpty())
        condiciones << f;
    if (sinKaraoke)
        condiciones << QStringLiteral("p.karaoke=0");

    QString ordenSql;
    switch (orden) {
    case OrdenVDJ::artista:
        ordenSql = QStringLiteral("p.artista='' , p.artista COLLATE NOCASE, p.titulo COLLATE NOCASE");
        break;
    case OrdenVDJ::titulo:
        ordenSql = QStringLiteral("p.titulo COLLATE NOCASE, p.artista COLLATE NOCASE");
        break;
    case OrdenVDJ::bpm:
        ordenSql = QStringLiteral("p.bpm=0, p.bpm, p.artista COLLATE NOCASE");
        break;
    case OrdenVDJ::recientes:
        ordenSql = QStringLiteral("p.agregada DESC");
        break;
    case OrdenVDJ::energia:
        ordenSql = conEnergia ? nivel() + QStringLiteral(" DESC, p.bpm DESC, p.artista COLLATE NOCASE")
                              : QStringLiteral("p.artista COLLATE NOCASE");
        break;
    }
    const QString fuente = m ? QStringLiteral("buscar JOIN pistas p ON p.id=buscar.rowid") : QStringLiteral("pistas p");
    const QString donde = QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    const QString lista = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM ") + fuente + unionEnergia()
        + donde + QStringLiteral(" ORDER BY ") + ordenSql + QStringLiteral(" LIMIT ?");
    const QString cuenta = QStringLiteral("SELECT count(*) FROM ") + fuente
        + (rangoEnergia ? QStringLiteral(" LEFT JOIN energia e ON e.ruta=p.ruta") : QString()) + donde;

    Resultado r;
    QMutexLocker l(&m_lock);
    {
        Sentencia s(*m_db, lista.toUtf8());
        s.enlazarTodos(valores);
        s.enlazar(static_cast<int>(valores.size()) + 1, qint64(limite));
        while (s.paso())
            r.pistas.append(pista(s));
    }
    Sentencia c(*m_db, cuenta.toUtf8());
    c.enlazarTodos(valores);
    if (c.paso())
        r.total = c.entero(0);
    return r;
}

QList<PistaVDJ> BibliotecaVDJ::compatibles(double bpm, double tol, int limite)
{
    if (!(bpm > 0))
        return {};
    if (!(tol >= 0.01))
        tol = 0.01;
    tol = std::min(tol, 0.2);
    const QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE (p.existe IS NULL OR p.existe=1) AND p.karaoke=0 AND p.tono<>'' AND p.bpm>0 AND "
                         "(p.duracion IS NULL OR p.duracion=0 OR p.duracion>=60) AND (")
        + kVentanas + QStringLiteral(") LIMIT ?");
    return pistasDe(sql, ventanas(bpm, tol) << qint64(std::clamp(limite, 1, 5000)));
}

QList<PistaVDJ> BibliotecaVDJ::mezclables(double bpm, double tol, int limite)
{
    QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE (p.existe IS NULL OR p.existe=1) AND p.karaoke=0 AND p.bpm>0 AND "
                         "(p.duracion IS NULL OR p.duracion=0 OR p.duracion>=60)");
    QList<ValorSQL> valores;
    if (bpm > 0) {
        sql += QStringLiteral(" AND (") + kVentanas + u')';
        valores = ventanas(bpm, tol);
    }
    sql += QStringLiteral(" ORDER BY p.agregada DESC LIMIT ?");
    return pistasDe(sql, valores << qint64(std::clamp(limite, 1, 8000)));
}

QList<QStringList> BibliotecaVDJ::karaokesPublico(int limite)
{
    QList<QStringList> r;
    QMutexLocker l(&m_lock);
    Sentencia s(*m_db, "SELECT DISTINCT titulo, artista FROM pistas WHERE karaoke=1 AND (existe IS NULL OR existe=1) "
                       "AND titulo<>'' ORDER BY artista COLLATE NOCASE, titulo COLLATE NOCASE LIMIT ?");
    s.con(qint64(limite));
    while (s.paso())
        r.append(QStringList{s.texto(0), s.texto(1)});
    return r;
}

QHash<QString, PistaVDJ> BibliotecaVDJ::pistas(const QStringList& rutas)
{
    QHash<QString, PistaVDJ> r;
    const QString sql = QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM pistas p") + unionEnergia()
        + QStringLiteral(" WHERE p.ruta=?");
    QMutexLocker l(&m_lock);
    Sentencia s(*m_db, sql.toUtf8());
    for (const QString& ruta : rutas) {
        s.reiniciar();
        s.con(ruta);
        if (s.paso())
            r.insert(ruta, pista(s));
    }
    return r;
}

// --- Best match for a requested song -------------------------------------------------------------

QString BibliotecaVDJ::limpio(const QString& texto)
{
    static const QRegularExpression partes(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]"));
    static const QRegularExpression feat(QStringLiteral("\\b(feat|ft|featuring)\\b\\.?.*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // Case and diacritics folded: decomposed, marks dropped, lower case.
    QString plegado;
    for (const char32_t c : texto.normalized(QString::NormalizationForm_D).toUcs4()) {
        const auto cat = QChar::category(c);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing)
            continue;
        plegado += QStringView(QChar::fromUcs4(c));
    }
    QString t = plegado.toCaseFolded().toLower();
    t.replace(partes, QStringLiteral(" "));
    const auto m = feat.match(t);
    if (m.hasMatch())
        t.truncate(m.capturedStart());
    return palabras(t).join(u' ');
}

std::optional<PistaVDJ> BibliotecaVDJ::mejorPara(const QString& titulo, const QString& artista, bool karaoke,
                                                 bool video)
{
    const QString t = limpio(titulo);
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression separadores(QStringLiteral("[,&/]"));
    const QString a = limpio(artista.split(separadores).value(0));
    const auto m = consulta(a.isEmpty() ? t : t + u' ' + a);
    if (!m)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT ") + columnas()
        + QStringLiteral(" FROM buscar JOIN pistas p ON p.id=buscar.rowid") + unionEnergia()
        + QStringLiteral(" WHERE buscar MATCH ? AND (p.existe IS NULL OR p.existe=1) AND p.karaoke=? LIMIT 60");
    const QList<PistaVDJ> candidatos = pistasDe(sql, {*m, qint64(karaoke ? 1 : 0)});

    static const QRegularExpression edicion(
        QStringLiteral("intro|acapel|a capel|percapel|transition|mashup|segway|outro|dj tool|redrum"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pideEdicion(QStringLiteral("intro|acapel|mashup|transition"),
                                                QRegularExpression::CaseInsensitiveOption);
    const bool pide = pideEdicion.match(titulo).hasMatch();
    const qsizetype largoT = t.toUcs4().size();
    std::optional<PistaVDJ> mejor;
    qint64 mejorPuntos = 0;
    for (const PistaVDJ& c : candidatos) {
        if (!QFileInfo::exists(c.ruta))
            continue;
        const QString p = limpio(c.titulo);
        qint64 puntos = 0;
        if (p == t)
            puntos = 60;
        else if (p.startsWith(t) || t.startsWith(p))
            puntos = 30;
        else if (p.contains(t))
            puntos = 15;
        else
            // Found through another field alone (the genre, the path): not the song asked for,
            // with or without an artist.
            continue;
        if (!a.isEmpty() && limpio(c.artista).contains(a))
            puntos += 25;
        if (c.video == video)
            puntos += 8;
        puntos -= std::min<qint64>(20, std::abs(p.toUcs4().size() - largoT) / 3);
        const qint64 extra = c.titulo.toUcs4().size() - titulo.toUcs4().size();
        if (extra > 0)
            puntos -= std::min<qint64>(15, extra / 4);
        if (edicion.match(c.titulo).hasMatch() && !pide)
            puntos -= 25;
        if (!mejor || puntos > mejorPuntos) {
            mejor = c;
            mejorPuntos = puntos;
        }
    }
    return mejor;
}
