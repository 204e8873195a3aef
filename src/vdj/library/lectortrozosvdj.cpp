#include "lectortrozosvdj.h"

#include "vdj/library/lectorvdj.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kCabecera = 64 * 1024;
constexpr qint64 kBloque = 64 * 1024;

// The root element's name, when the file can be cut: UTF-8 (or ASCII), without a document type,
// whose entities the pieces after the first would not know.
std::optional<QByteArray> raizCortable(QFile& f)
{
    const QByteArray cabeza = f.read(kCabecera);
    // UTF-16 and UTF-32 have a zero byte among the first four, or begin with their byte-order mark.
    if (cabeza.left(4).contains('\0') || cabeza.startsWith("\xFE\xFF") || cabeza.startsWith("\xFF\xFE"))
        return std::nullopt;
    QXmlStreamReader xml;
    xml.setNamespaceProcessing(false);
    xml.addData(cabeza);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument: {
            const QStringView codigo = xml.documentEncoding();
            if (!codigo.isEmpty() && codigo.compare(u"UTF-8", Qt::CaseInsensitive) != 0
                && codigo.compare(u"UTF8", Qt::CaseInsensitive) != 0)
                return std::nullopt;
            break;
        }
        case QXmlStreamReader::StartElement:
            return xml.qualifiedName().toUtf8();
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::DTD:
            return std::nullopt;
        default:
            break;
        }
    }
    return std::nullopt;
}

// Where the first song's tag at or after `desde` begins, or -1. A tag whose next byte is not read
// yet is not counted.
qsizetype cancion(const QByteArray& b, qsizetype desde)
{
    for (qsizetype i = b.indexOf("<Song", desde); i >= 0 && i + 5 < b.size(); i = b.indexOf("<Song", i + 1)) {
        const char c = b.at(i + 5);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '/')
            return i;
    }
    return -1;
}

struct Trozo
{
    bool hecho = false;
    // Parsed to its end. A cut that fell inside a comment, CDATA or a processing instruction leaves
    // the piece before it unfinished, so that piece and all after it are read again by one reader.
    bool bueno = false;
    std::vector<PistaVDJ> pistas;
    qint64 leidas = 0;
    qint64 omitidas = 0;
};

// Piece j: from the first song's tag at or after j * tam to the first at or after (j + 1) * tam, or
// to the end of the file. A piece after the first is given the root's tag, and one before the end
// its closing tag, so that it is a document of its own.
Trozo leerTrozo(QFile& f, qint64 j, qint64 tam, const QByteArray& raiz, const std::optional<QString>& raizRutas,
                const std::atomic<bool>& parar)
{
    Trozo t;
    if (!f.seek(j * tam))
        return t;
    QByteArray b = f.read(tam);
    bool alFinal = b.size() < tam;
    qsizetype fin = -1;
    for (qsizetype desde = qsizetype(tam); !alFinal;) {
        fin = cancion(b, desde);
        if (fin >= 0)
            break;
        const QByteArray mas = f.read(kBloque);
        if (mas.isEmpty()) {
            alFinal = true;
            break;
        }
        desde = std::max<qsizetype>(desde, b.size() - 5);
        b += mas;
    }
    if (f.error() != QFileDevice::NoError)
        return t;
    if (alFinal)
        fin = b.size();
    qsizetype inicio = 0;
    if (j > 0) {
        inicio = cancion(b, 0);
        if (inicio < 0 || inicio >= tam || inicio > fin) {
            // No song begins here: the piece before reaches past it.
            t.bueno = true;
            return t;
        }
    }
    QByteArray documento;
    documento.reserve(fin - inicio + 2 * raiz.size() + 5);
    if (j > 0)
        documento.append('<').append(raiz).append('>');
    documento.append(QByteArrayView(b).sliced(inicio, fin - inicio));
    if (!alFinal)
        documento.append("</").append(raiz).append('>');
    b = QByteArray();
    LectorVDJ lector(raizRutas);
    lector.entregar = [&t, &parar](PistaVDJ&& p) {
        if (parar.load(std::memory_order_relaxed))
            return false;
        t.pistas.push_back(std::move(p));
        return true;
    };
    t.bueno = lector.leer(documento);
    t.leidas = lector.leidas();
    t.omitidas = lector.omitidas();
    return t;
}

} // namespace

LectorTrozosVDJ::LectorTrozosVDJ(std::optional<QString> raiz, int hilos) : m_raiz(std::move(raiz)), m_hilos(hilos) {}

bool LectorTrozosVDJ::leer(const QString& archivo)
{
    m_leidas = m_omitidas = m_deTrozos = 0;
    m_error.clear();
    std::optional<QByteArray> raiz;
    qint64 tam = 0;
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            m_error = f.errorString();
            return false;
        }
        tam = f.size();
        if (m_hilos >= 1 && tamTrozo > 0 && tam >= 2 * tamTrozo)
            raiz = raizCortable(f);
    }
    if (!raiz)
        return deUnaVez(archivo, 0);

    const qint64 n = (tam + tamTrozo - 1) / tamTrozo;
    std::vector<Trozo> trozos(static_cast<size_t>(n));
    QMutex cerrojo;
    QWaitCondition cambio;
    qint64 siguiente = 0;
    qint64 tomados = 0;
    std::atomic<bool> parar{false};
    // Pieces parsed ahead of the one being handed over: enough to keep every thread busy.
    const qint64 adelanto = m_hilos + 1;
    const auto trabajar = [&] {
        QFile propio(archivo);
        const bool abierto = propio.open(QIODevice::ReadOnly);
        for (;;) {
            qint64 j = 0;
            {
                QMutexLocker l(&cerrojo);
                while (!parar && siguiente < n && siguiente >= tomados + adelanto)
                    cambio.wait(&cerrojo);
                if (parar || siguiente >= n)
                    return;
                j = siguiente++;
            }
            Trozo t = abierto ? leerTrozo(propio, j, tamTrozo, *raiz, m_raiz, parar) : Trozo{};
            QMutexLocker l(&cerrojo);
            trozos[size_t(j)] = std::move(t);
            trozos[size_t(j)].hecho = true;
            cambio.wakeAll();
        }
    };
    // The threads inherit this thread's priority.
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int i = 0; i < m_hilos; ++i) {
        hilos.emplace_back(QThread::create(trabajar));
        hilos.back()->start();
    }
    bool detenida = false;
    bool cortada = false;
    for (qint64 j = 0; j < n && !detenida && !cortada; ++j) {
        Trozo t;
        {
            QMutexLocker l(&cerrojo);
            while (!trozos[size_t(j)].hecho)
                cambio.wait(&cerrojo);
            t = std::move(trozos[size_t(j)]);
            tomados = j + 1;
            cambio.wakeAll();
        }
        if (!t.bueno) {
            cortada = true;
            break;
        }
        for (PistaVDJ& p : t.pistas) {
            if (entregar && !entregar(std::move(p))) {
                detenida = true;
                break;
            }
            ++m_deTrozos;
        }
        m_leidas += t.leidas;
        m_omitidas += t.omitidas;
    }
    {
        QMutexLocker l(&cerrojo);
        parar = true;
        cambio.wakeAll();
    }
    for (const auto& h : hilos)
        h->wait();
    if (detenida) {
        m_error = QStringLiteral("lectura detenida");
        return false;
    }
    if (cortada)
        return deUnaVez(archivo, m_deTrozos);
    return true;
}

bool LectorTrozosVDJ::deUnaVez(const QString& archivo, qint64 saltar)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    LectorVDJ lector(m_raiz);
    qint64 vistas = 0;
    lector.entregar = [&](PistaVDJ&& p) { return vistas++ < saltar || !entregar || entregar(std::move(p)); };
    const bool ok = lector.leer(f);
    m_leidas = lector.leidas();
    m_omitidas = lector.omitidas();
    m_error = lector.error();
    return ok;
}
