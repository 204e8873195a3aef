/*
 * Builds the search sheet for one request and runs its two-source search. The first showing fills
 * the field from the request and calls buscar(), which discards the old results and starts
 * correr(), a coroutine that queries the pool and the engine together and shows the pool's answer
 * without waiting for the engine's. mostrar() rebuilds the list from the fields, so each change of
 * state is followed by a call to it. A turn number decides which search may still write results,
 * and a shared cut token stops the engine run of one that is replaced or outlives the sheet.
 */
#include "requests/vistas/vistabuscarpeticion.h"

#include "app/idioma.h"
#include "catalogue/catalogo.h"
#include "requests/peticiones.h"
#include "tracks/listatemas.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Spaces and tabs off both ends; other white space is part of the words.
QString sinBordes(const QString& t)
{
    // Both loops stop where the ends meet, so a text of blanks alone gives an empty string. Two
    // spaces, "sol" and a tab give a = 2 and b = 5, hence "sol".
    qsizetype a = 0;
    qsizetype b = t.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (a < b && blanco(t.at(a)))
        ++a;
    while (b > a && blanco(t.at(b - 1)))
        --b;
    return t.mid(a, b - a);
}

// Counts code points, not UTF-16 units: an emoji stored as a surrogate pair is one, so alone it
// falls short of the two that buscar() asks for.
qsizetype letrasDe(const QString& t)
{
    return t.toUcs4().size();
}

// Keeps the order of the rest; both sources pass through here when the request is an ordinary
// song.
QList<Tema> sinKaraokes(const QList<Tema>& temas)
{
    QList<Tema> r;
    for (const Tema& t : temas)
        if (!t.esKaraoke())
            r << t;
    return r;
}

QFrame* divisoria(QWidget* padre)
{
    auto* linea = new QFrame(padre);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Plain);
    linea->setForegroundRole(QPalette::Mid);
    return linea;
}

} // namespace

VistaBuscarPeticion::VistaBuscarPeticion(Peticion p, QWidget* parent)
    : VistaBuscarPeticion(std::move(p), Peticiones::shared(), Catalogo::shared(), ModelosFila::delPrograma(), parent)
{
}

VistaBuscarPeticion::VistaBuscarPeticion(Peticion p, Peticiones& pet, Catalogo& catalogo, const ModelosFila& modelos,
                                         QWidget* parent)
    : QDialog(parent), m_p(std::move(p)), m_pet(pet), m_cat(catalogo)
{
    setObjectName(QStringLiteral("vistaBuscarPeticion"));
    setWindowFlag(Qt::Sheet);
    setModal(true);
    setFixedSize(kAncho, kAlto);
    const bool karaoke = m_p.esKaraoke();

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* filaBuscar = new QHBoxLayout;
    filaBuscar->setContentsMargins(14, 14, 14, 14);
    filaBuscar->setSpacing(10);
    QLabel* icono = karaoke ? iconos::etiqueta("music.mic", letras::pixeles(16), colores::karaoke(), this)
                            : iconos::etiqueta("magnifyingglass", letras::pixeles(16), colores::secundario(this), this);
    icono->setObjectName(QStringLiteral("icono"));
    filaBuscar->addWidget(icono, 0, Qt::AlignVCenter);
    m_campo = new QLineEdit(this);
    m_campo->setObjectName(QStringLiteral("q"));
    m_campo->setPlaceholderText(karaoke ? L("Canción o artista (la palabra karaoke la pone la app)")
                                        : L("Canción o artista"));
    m_campo->setClearButtonEnabled(true);
    filaBuscar->addWidget(m_campo, 1, Qt::AlignVCenter);
    m_buscar = new QPushButton(L("Buscar"), this);
    m_buscar->setObjectName(QStringLiteral("buscar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the field
    // would also press one. With it off on all four buttons, Return just runs the search through
    // returnPressed.
    m_buscar->setAutoDefault(false);
    filaBuscar->addWidget(m_buscar, 0, Qt::AlignVCenter);
    columna->addLayout(filaBuscar);

    m_quien = new QLabel(this);
    m_quien->setObjectName(QStringLiteral("quien"));
    m_quien->setFont(letras::conPuntos(m_quien->font(), 12));
    m_quien->setForegroundRole(QPalette::PlaceholderText);
    m_quien->setWordWrap(true);
    m_quien->setContentsMargins(16, 0, 16, 6);
    // The line appears when there is a name or a note; otherwise the label is hidden and takes no
    // room in the column.
    if (!m_p.nota.isEmpty() || !m_p.nombre.isEmpty()) {
        QString quien = m_p.quien();
        if (!m_p.nota.isEmpty())
            quien += QStringLiteral(" · “") + m_p.nota + QStringLiteral("”");
        m_quien->setText(karaoke ? L("Canta: %@", quien) : L("Pidió: %@", quien));
    } else {
        m_quien->hide();
    }
    columna->addWidget(m_quien);
    columna->addWidget(divisoria(this));

    m_lista = new ListaTemas({}, this, modelos);
    m_lista->setObjectName(QStringLiteral("resultados"));
    columna->addWidget(m_lista, 1);
    columna->addWidget(divisoria(this));

    auto* acciones = new QHBoxLayout;
    acciones->setContentsMargins(12, 12, 12, 12);
    acciones->setSpacing(8);
    acciones->addStretch(1);
    m_cerrar = new QPushButton(L("Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    m_cerrar->setAutoDefault(false);
    acciones->addWidget(m_cerrar);
    m_aLaCola = new QPushButton(L("A la cola"), this);
    m_aLaCola->setObjectName(QStringLiteral("aLaCola"));
    m_aLaCola->setAutoDefault(false);
    // The request's state when the sheet is built decides which of the two marking buttons appear;
    // they are not updated afterwards.
    m_aLaCola->setVisible(m_p.nueva());
    acciones->addWidget(m_aLaCola);
    m_tocada = new QPushButton(L("✓ Tocada"), this);
    m_tocada->setObjectName(QStringLiteral("tocada"));
    m_tocada->setAutoDefault(false);
    colores::destacar(*m_tocada, colores::pool());
    m_tocada->setVisible(m_p.pendiente());
    acciones->addWidget(m_tocada);
    columna->addLayout(acciones);

    connect(m_campo, &QLineEdit::returnPressed, this, &VistaBuscarPeticion::buscar);
    // Typing refreshes the heading, which quotes the field, but starts no search: the rows stay
    // those of the last one until Return or the button.
    connect(m_campo, &QLineEdit::textChanged, this, &VistaBuscarPeticion::mostrar);
    connect(m_buscar, &QPushButton::clicked, this, &VistaBuscarPeticion::buscar);
    // Escape rejects the dialog, as this button does.
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_aLaCola, &QPushButton::clicked, this, [this] {
        // The state is marked before the dialog closes with accept(), whereas closing by the
        // button or Escape leaves the request's state alone.
        m_pet.marcar(QList<Peticion>{m_p}, QStringLiteral("en_cola"));
        accept();
    });
    connect(m_tocada, &QPushButton::clicked, this, [this] {
        m_pet.marcar(QList<Peticion>{m_p}, QStringLiteral("tocada"));
        accept();
    });
    mostrar();
}

VistaBuscarPeticion::~VistaBuscarPeticion()
{
    // A search still running when the sheet goes shows nowhere: its engine run ends now.
    if (m_corte)
        m_corte->cortar();
}

void VistaBuscarPeticion::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Showing the sheet again after hiding it keeps the typed text and the results; just the first
    // showing fills the field and searches.
    if (m_mostrada)
        return;
    m_mostrada = true;
    m_pet.setBuscandoPara(m_p);
    QString q = m_p.cancion;
    // Title and artist are preferred to the request's free text. An artist without a title is not
    // used, and cancion is searched instead.
    if (!m_p.titulo.isEmpty()) {
        q = m_p.titulo;
        if (!m_p.artista.isEmpty())
            q += u' ' + m_p.artista;
    }
    m_campo->setText(q);
    // setText does not emit returnPressed, so the first search has to be started by hand.
    buscar();
}

QList<Tema> VistaBuscarPeticion::temas() const
{
    return m_p.esKaraoke() ? m_pool + m_zenobra : m_zenobra + m_pool;
}

void VistaBuscarPeticion::buscar()
{
    const QString texto = sinBordes(m_campo->text());
    // Leaves before the turn number moves, so a search already running goes on and may still
    // deliver its results.
    if (letrasDe(texto) < 2)
        return;
    // The number moves before the cut, so the old coroutine finds itself out of date however soon
    // it resumes.
    ++m_vuelta;
    if (m_corte)
        m_corte->cortar();
    // Each search gets its own token: the coroutine holds a copy, and cutting the old one cannot
    // touch the new run.
    m_corte = std::make_shared<CorteMotor>();
    m_buscando = true;
    m_pool.clear();
    m_zenobra.clear();
    // Shows the emptied list as loading before the coroutine starts.
    mostrar();
    correr(QPointer<VistaBuscarPeticion>(this), m_vuelta, texto, m_corte);
}

// Static, with its arguments held by value, because it can outlive the sheet. After each wait
// vigente() must be asked before yo is used: it fails when the sheet is gone or a newer search has
// begun.
QCoro::Task<> VistaBuscarPeticion::correr(QPointer<VistaBuscarPeticion> yo, quint64 vuelta, QString texto, Corte corte)
{
    const auto vigente = [&yo, vuelta] { return yo && yo->m_vuelta == vuelta; };
    Catalogo& cat = yo->m_cat;
    if (yo->m_p.esKaraoke()) {
        const bool conPool = yo->m_pet.karaoke && yo->m_pet.karaoke->poolListo();
        // QCoro tasks start when called, so the engine is already working while the pool is
        // awaited below. The word is added for the engine's query alone: "sol" is sent as "karaoke
        // sol", while the pool gets "sol" within its own folder filter.
        QCoro::Task<QList<Tema>> motor = cat.temasDeZenobra(QStringLiteral("karaoke ") + texto, false, corte);
        if (conPool) {
            const std::optional<QString> carpeta = QStringLiteral("@karall");
            const std::optional<QString> consulta = texto;
            const QList<Tema> delPool = co_await cat.temasDePool(carpeta, consulta, kLimitePool);
            // An outdated search cuts its engine run but still awaits the task, so the coroutine
            // does not finish ahead of work it started.
            if (!vigente()) {
                corte->cortar();
                co_await std::move(motor);
                co_return;
            }
            QList<Tema> pool;
            for (const Tema& t : delPool)
                pool << (yo->m_pet.karaoke ? yo->m_pet.karaoke->comoKaraoke(t) : t);
            // The pool's rows are shown now, while the engine may still be working; m_buscando
            // stays true until both are in.
            yo->m_pool = pool;
            yo->mostrar();
        }
        const QList<Tema> delMotor = co_await std::move(motor);
        if (!vigente())
            co_return;
        // For a karaoke turn the engine's results that are not video are dropped. The karaoke
        // object is optional, and without it the tracks go in unconverted.
        QList<Tema> videos;
        for (const Tema& t : delMotor)
            if (t.esVideo)
                videos << (yo->m_pet.karaoke ? yo->m_pet.karaoke->comoKaraoke(t) : t);
        yo->m_zenobra = videos;
    } else {
        const std::optional<QString> sinCarpeta;
        const std::optional<QString> consulta = texto;
        QCoro::Task<QList<Tema>> pool = cat.temasDePool(sinCarpeta, consulta, kLimitePool);
        // Started before the pool is awaited, so the two searches overlap instead of adding up
        // their times.
        QCoro::Task<QList<Tema>> motor = cat.temasDeZenobra(texto, true, corte);
        const QList<Tema> delPool = co_await std::move(pool);
        if (!vigente()) {
            corte->cortar();
            co_await std::move(motor);
            co_return;
        }
        yo->m_pool = sinKaraokes(delPool);
        yo->mostrar();
        const QList<Tema> delMotor = co_await std::move(motor);
        if (!vigente())
            co_return;
        yo->m_zenobra = sinKaraokes(delMotor);
    }
    // Reached just by the current search. An outdated one returns earlier and leaves these fields
    // alone, since by then they belong to its successor. Dropping the token means a later search
    // or the destructor has no finished run to cut.
    yo->m_buscando = false;
    yo->m_corte.reset();
    yo->mostrar();
}

void VistaBuscarPeticion::mostrar()
{
    const QString q = m_campo->text();
    const QList<Tema> lista = temas();
    ListaTemas::Campos c;
    const qint64 pool = m_pool.size();
    const qint64 zenobra = m_zenobra.size();
    if (m_p.esKaraoke()) {
        c.titulo = L("🎤 Karaoke de “%@”", q);
        // Without a ready pool the subtitle leaves out its count, as correr() does not query it
        // then.
        if (m_pet.karaoke && m_pet.karaoke->poolListo())
            c.subtitulo = L("%lld del Pool · %lld de la Cinarium · doble clic para tocar, o arrástrala al deck", pool,
                            zenobra);
        else
            c.subtitulo = L("%lld de la Cinarium · doble clic para tocar, o arrástrala al deck", zenobra);
    } else {
        c.titulo = QStringLiteral("“") + q + QStringLiteral("”");
        // The engine's results mix audio and video, so the subtitle splits them: 12 with 5 videos
        // read as 7 de la Fonarium and 5 de la Cinarium.
        const qint64 videos = std::count_if(m_zenobra.begin(), m_zenobra.end(), [](const Tema& t) { return t.esVideo; });
        c.subtitulo = L("%lld de la Fonarium · %lld de la Cinarium · %lld del Pool · doble clic para tocar, o arrástrala "
                        "al deck",
                        zenobra - videos, videos, pool);
    }
    c.temas = lista;
    // Loading shows just while there are no rows; once the pool's arrive they stay visible
    // although the engine is still running.
    c.cargando = m_buscando && lista.isEmpty();
    // The text for an empty list tells a search in progress from one that found nothing.
    c.vacio = m_buscando ? L("Buscando…") : L("Nada con “%@”. Prueba con menos palabras.", q);
    m_lista->setCampos(c);
}
