/*
 * Shows a venue's specials as editable rows and writes the edits into the profile copy it was
 * given. A widget changes the copy through cambiar, and refrescar, connected to the copy's
 * cambiado, brings the widgets back in line with it. Rows match specials by id and order, so
 * typing updates fields in place while a special added or removed rebuilds the rows. A photo
 * upload is a coroutine that may outlive both the section and the copy, so it checks for each
 * before touching it.
 */
#include "venues/vistas/seccionofertas.h"

#include "app/idioma.h"
#include "ui/iconos.h"
#include "ui/paneles.h"
#include "ui/soltar.h"
#include "venues/copiaperfil.h"
#include "venues/venues.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/logoremoto.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

SeccionOfertas::SeccionOfertas(CopiaPerfil& p, QWidget* parent) : SeccionOfertas(p, Venues::shared(), parent) {}

SeccionOfertas::SeccionOfertas(CopiaPerfil& p, Venues& venues, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_p(p), m_venues(venues), m_cargador(cargador)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(8);
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(6);
    raiz->addLayout(m_lista);
    m_anadir = new QPushButton(iconos::icono("plus"), L("Añadir especial"), this);
    auto* filaAnadir = new QHBoxLayout;
    filaAnadir->addWidget(m_anadir);
    filaAnadir->addStretch(1);
    raiz->addLayout(filaAnadir);
    m_pantalla = new QCheckBox(L("Rotarlos en la pantalla externa entre canciones"), this);
    raiz->addWidget(m_pantalla);

    connect(m_anadir, &QPushButton::clicked, this, [this] {
        m_p.cambiar([](PerfilVenue& v) { v.especiales.append(EspecialVenue::nuevo()); });
    });
    connect(m_pantalla, &QCheckBox::toggled, this,
            [this](bool si) { m_p.cambiar([si](PerfilVenue& v) { v.especialesPantalla = si; }); });
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionOfertas::refrescar);
    // cambiado only tells of later changes, so the first rows are made here.
    refrescar();
}

SeccionOfertas::~SeccionOfertas() = default;

// Ids are compared in order: specials [a, b] against rows [a, b] keep their widgets, and with them
// the focus and cursor, while [b] or [b, a] makes the rows again. Afterwards row i stands for
// lista.at(i), which the loop over m_filas relies on.
void SeccionOfertas::refrescar()
{
    const QList<EspecialVenue>& lista = m_p->especiales;
    bool iguales = lista.size() == m_filas.size();
    for (qsizetype i = 0; iguales && i < lista.size(); ++i)
        iguales = lista.at(i).id == m_filas.at(i).id;
    if (!iguales)
        rehacer();
    for (qsizetype i = 0; i < m_filas.size(); ++i) {
        const EspecialVenue& e = lista.at(i);
        Fila& f = m_filas[i];
        f.foto->setDireccion(e.imagen);
        f.foto->setVisible(LogoRemoto::direccionDe(e.imagen).has_value());
        filasvenue::ponerTexto(*f.texto, e.texto);
        filasvenue::ponerTexto(*f.precio, e.precio);
        // An empty m_subiendo equals no id, so without an upload each button keeps its normal
        // label.
        f.subir->setText(m_subiendo == e.id ? QStringLiteral("…") : L("Foto"));
    }
    // With 11 specials one more can be added; with 12 the button goes off.
    m_anadir->setEnabled(lista.size() < maximo);
    // Unblocked, setChecked could emit toggled, and a refresh would write to the copy it is
    // reading.
    const QSignalBlocker quieto(m_pantalla);
    m_pantalla->setChecked(m_p->especialesPantalla);
}

void SeccionOfertas::rehacer()
{
    // The row may hold the very button whose click led here, so it is let go through soltarWidget
    // instead of a plain delete.
    for (const Fila& f : std::as_const(m_filas))
        soltarWidget(f.raiz);
    m_filas.clear();
    for (qsizetype i = 0; i < m_p->especiales.size(); ++i) {
        m_filas.append(nuevaFila(i));
        m_lista->addWidget(m_filas.last().raiz);
        // A child created under a parent already on screen does not appear by itself.
        m_filas.last().raiz->show();
    }
}

// The fields edit the special at the row's place; the rows are made again whenever one comes or goes.
SeccionOfertas::Fila SeccionOfertas::nuevaFila(qsizetype i)
{
    Fila f;
    f.id = m_p->especiales.at(i).id;
    f.raiz = new QWidget(this);
    auto* fila = new QHBoxLayout(f.raiz);
    fila->setContentsMargins(0, 0, 0, 0);
    f.foto = new LogoRemoto(LogoRemoto::Estilo::Especial, f.raiz, m_cargador);
    f.texto = new QLineEdit(f.raiz);
    f.texto->setAccessibleName(L("Especial"));
    f.texto->setPlaceholderText(L("2x1 en mojitos: $8"));
    f.precio = new QLineEdit(f.raiz);
    f.precio->setAccessibleName(L("Precio"));
    f.precio->setPlaceholderText(L("$5"));
    f.precio->setFixedWidth(70);
    f.subir = new QPushButton(f.raiz);
    f.borrar = new QToolButton(f.raiz);
    f.borrar->setIcon(iconos::icono("trash"));
    f.borrar->setAutoRaise(true);
    fila->addWidget(f.foto, 0, Qt::AlignVCenter);
    fila->addWidget(f.texto, 1, Qt::AlignVCenter);
    fila->addWidget(f.precio, 0, Qt::AlignVCenter);
    fila->addWidget(f.subir, 0, Qt::AlignVCenter);
    fila->addWidget(f.borrar, 0, Qt::AlignVCenter);

    // Edits go by place, which holds because any change of ids or order rebuilds the rows. A place
    // past the end is ignored.
    auto editar = [this, i](auto g) {
        m_p.cambiar([&](PerfilVenue& v) {
            if (i < v.especiales.size())
                g(v.especiales[i]);
        });
    };
    // textEdited fires for typing but not for setText, so a refresh is never taken for an edit.
    connect(f.texto, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](EspecialVenue& e) { e.texto = t; }); });
    connect(f.precio, &QLineEdit::textEdited, this,
            [editar](const QString& t) { editar([&t](EspecialVenue& e) { e.precio = t; }); });
    connect(f.borrar, &QToolButton::clicked, this, [this, id = f.id] {
        m_p.cambiar([&id](PerfilVenue& v) {
            v.especiales.removeIf([&id](const EspecialVenue& e) { return e.id == id; });
        });
    });
    // Not held back while another upload runs: the mark is one id, the last started.
    connect(f.subir, &QPushButton::clicked, this, [this, id = f.id] { subir(id); });
    return f;
}

// The mark is stored before refrescar, which reads it for the button labels, and the signal goes
// out last, when the rows already show it.
void SeccionOfertas::setSubiendo(std::optional<QString> id)
{
    if (m_subiendo == id)
        return;
    m_subiendo = std::move(id);
    refrescar();
    Q_EMIT subiendoChanged();
}

// The id is taken by value because the coroutine must own it: the row and the lambda that started
// it may be gone before the upload ends.
QCoro::Task<> SeccionOfertas::subir(QString id)
{
    setSubiendo(id);
    // Both pointers are made before the picker opens, while the objects surely exist; afterwards
    // they tell whether either has gone.
    QPointer<SeccionOfertas> yo(this);
    QPointer<CopiaPerfil> copia(&m_p);
    const std::optional<QString> ruta = Paneles::actual().imagen(this, L("Foto del especial"));
    std::optional<QString> direccion;
    if (ruta && yo)
        direccion = co_await m_venues.subirImagen(*ruta);
    // Nothing of the section may be used past this point if it died, not even the reference m_p.
    if (!yo)
        co_return;
    if (direccion && copia) {
        m_p.cambiar([&](PerfilVenue& v) {
            for (EspecialVenue& e : v.especiales)
                if (e.id == id) {
                    e.imagen = *direccion;
                    break;
                }
        });
    }
    // A cancelled picker and a failed upload come through here too, with the stored photo left as
    // it was.
    setSubiendo(std::nullopt);
}
