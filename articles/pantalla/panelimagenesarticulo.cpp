/*
 * Shows an article's pictures one at a time from a list and a position in it, and lets the user
 * step, add, delete, activate and enlarge. Cargar refills the list and goes back to its first
 * entry, while Mover changes the position alone. Both end in Mostrar, which updates the caption
 * and buttons and decodes the picture, and Escalar then fits it to the label. After a change in
 * the stored pictures the list is read again, and Mover returns to a useful place because Cargar
 * has lost the old one.
 */
#include "articles/pantalla/panelimagenesarticulo.h"

#include "articles/serviciosexternosarticulos.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/mensajes.h"
#include "platform/picture.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TPanelImagenesArticulo::TPanelImagenesArticulo(QWidget *padre)
    : QWidget(padre)
{
    setObjectName(QStringLiteral("PnlImagenes"));
    auto *raiz = new QVBoxLayout(this);
    GrpImagen = new QGroupBox(this);
    auto *grpL = new QVBoxLayout(GrpImagen);
    ImgArticulo = new QLabel(GrpImagen);
    ImgArticulo->setAlignment(Qt::AlignCenter);
    ImgArticulo->setMinimumSize(240, 160);
    // With an Ignored policy the pixmap's size hint does not drive the layout; otherwise each
    // scaled picture could resize the label and cause another scaling.
    ImgArticulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ImgArticulo->installEventFilter(this); // the picture follows the label's size
    grpL->addWidget(ImgArticulo, 1);
    ChkActiva = new QCheckBox(QStringLiteral("Activa"), GrpImagen);
    grpL->addWidget(ChkActiva);
    raiz->addWidget(GrpImagen, 1);

    auto *fila = new QHBoxLayout;
    const TBotonesRegistro nav = CrearBotonesRegistro(this, fila);
    BtnPrimero = nav.Primero;
    BtnAnterior = nav.Anterior;
    BtnSiguiente = nav.Siguiente;
    BtnUltimo = nav.Ultimo;
    fila->addSpacing(12);
    BtnAgregar = CrearBoton(this, "BtnAgregarImagen", QStringLiteral("&Cargar"));
    BtnAgregar->setToolTip(QStringLiteral("Cargar Imagen de Artículo"));
    BtnBorrar = CrearBoton(this, "BtnBorrarImagen", QStringLiteral("Borrar"));
    BtnBorrar->setToolTip(QStringLiteral("Borrar Imagen"));
    BtnVer = CrearBoton(this, "BtnVerImagen", QStringLiteral("Ver Imagen"));
    for (auto *b : { BtnAgregar, BtnBorrar, BtnVer })
        fila->addWidget(b);
    fila->addStretch();
    raiz->addLayout(fila);

    // The handlers pass positions without checking them, because Mover clamps: on the first of
    // three pictures BtnAnterior asks for -1 and stays at 0.
    connect(BtnPrimero, &QPushButton::clicked, this, [this] { Mover(0); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { Mover(m_actual - 1); });
    connect(BtnSiguiente, &QPushButton::clicked, this, [this] { Mover(m_actual + 1); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { Mover(int(m_imagenes.size()) - 1); });
    ConectarClics(this,
        { { BtnAgregar, &TPanelImagenesArticulo::Agregar },
            { BtnBorrar, &TPanelImagenesArticulo::Borrar },
            { BtnVer, &TPanelImagenesArticulo::Ver } });
    connect(ChkActiva, &QCheckBox::clicked, this, [this](bool activa) {
        const qint64 id = IdImagenActual();
        if (id == 0)
            return;
        // The position has to be kept before Cargar, which resets m_actual to the first picture.
        const int pos = m_actual;
        ActivarImagenArticulo(id, activa);
        Cargar(m_idArticulo, m_titulo);
        Mover(pos);
    });
    // Starts with no article, so BtnAgregar stays disabled until Cargar receives a nonzero id.
    Cargar(0, QString());
}

qint64 TPanelImagenesArticulo::IdImagenActual() const
{
    return m_actual >= 0 && m_actual < m_imagenes.size() ? m_imagenes[m_actual].Id : 0;
}

void TPanelImagenesArticulo::Cargar(qint64 idArticulo, const QString &titulo)
{
    m_idArticulo = idArticulo;
    m_titulo = titulo;
    m_imagenes = ImagenesArticulo(idArticulo);
    // -1 stands for an empty list. Mostrar tests only m_actual >= 0 before indexing, so a
    // nonnegative value must be a valid index.
    m_actual = m_imagenes.isEmpty() ? -1 : 0;
    BtnAgregar->setEnabled(idArticulo != 0);
    Mostrar();
}

void TPanelImagenesArticulo::Mover(int posicion)
{
    // An empty list has no valid position: the upper bound below would be -1, under the lower
    // bound of 0.
    if (m_imagenes.isEmpty())
        return;
    // Clamping also serves Borrar: after deleting the last of three pictures, position 2 becomes
    // 1.
    m_actual = qBound(0, posicion, int(m_imagenes.size()) - 1);
    Mostrar();
}

void TPanelImagenesArticulo::Mostrar()
{
    const bool hay = m_actual >= 0;
    GrpImagen->setTitle(hay ? QStringLiteral("%1 de %2").arg(m_actual + 1).arg(m_imagenes.size())
                            : QStringLiteral("Sin Imagenes"));
    {
        const QSignalBlocker bloqueo(ChkActiva); // showing the flag never stores it
        ChkActiva->setChecked(hay && m_imagenes[m_actual].Activa);
    }
    ChkActiva->setEnabled(hay);
    for (auto *b : { BtnBorrar, BtnVer, BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo })
        b->setEnabled(hay);
    // The full-size picture is kept, so a resize scales from the original and neither reads the
    // bytes again nor degrades an already reduced copy.
    m_imagen
        = hay ? platform::decodePicture(BytesImagenArticulo(m_imagenes[m_actual].Id)) : QImage();
    Escalar();
}

void TPanelImagenesArticulo::Escalar()
{
    ImgArticulo->clear();
    // A null picture at a valid position means that its bytes could not be decoded; with no
    // position the label stays blank.
    if (!m_imagen.isNull())
        ImgArticulo->setPixmap(QPixmap::fromImage(m_imagen).scaled(
            ImgArticulo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else if (m_actual >= 0)
        ImgArticulo->setText(QStringLiteral("(imagen ilegible)"));
}

bool TPanelImagenesArticulo::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == ImgArticulo && ev->type() == QEvent::Resize)
        Escalar();
    return QWidget::eventFilter(obj, ev);
}

void TPanelImagenesArticulo::Agregar()
{
    if (m_idArticulo == 0)
        return;
    const QString ruta = MsjAbrirArchivo(QStringLiteral("Cargar Imagen de Artículo"),
        QStringLiteral("Jpeg (*.jpg *.jpeg *.JPG *.JPEG)"));
    if (ruta.isEmpty())
        return;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        MsjError(QStringLiteral("No se pudo leer el archivo \"%1\".").arg(ruta));
        return;
    }
    const qint64 id = AgregarImagenArticulo(m_idArticulo, archivo.readAll());
    if (id == 0)
        return;
    // Cargar goes back to the first picture, so the new one is looked up by its id, without
    // assuming where the list places it.
    Cargar(m_idArticulo, m_titulo);
    for (int i = 0; i < m_imagenes.size(); ++i)
        if (m_imagenes[i].Id == id)
            Mover(i);
}

void TPanelImagenesArticulo::Borrar()
{
    const qint64 id = IdImagenActual();
    if (id == 0 || !MsjConfirmacionDefectoNo(QStringLiteral("Seguro de eliminar Imagen ?")))
        return;
    const int pos = m_actual;
    BorrarImagenArticulo(id);
    Cargar(m_idArticulo, m_titulo);
    Mover(pos);
}

void TPanelImagenesArticulo::Ver()
{
    // The local copy ties the callback to the picture on view now, even if m_imagen changes before
    // it runs.
    const QImage imagen = m_imagen;
    if (imagen.isNull())
        return;
    ServiciosExternosArticulos().ImprimirImagen(
        m_titulo, imagen, [this, imagen] { MostrarEnDialogo(imagen); });
}

void TPanelImagenesArticulo::MostrarEnDialogo(const QImage &imagen)
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("DlgVerImagen"));
    d.setWindowTitle(m_titulo);
    auto *l = new QVBoxLayout(&d);
    auto *area = new QScrollArea(&d);
    auto *img = new QLabel(area);
    img->setPixmap(QPixmap::fromImage(imagen));
    area->setWidget(img);
    area->setAlignment(Qt::AlignCenter);
    l->addWidget(area);
    // Leaves 40 pixels around the picture up to a limit, beyond which the scroll area takes over:
    // 1600 x 700 opens at 1000 x 740.
    d.resize(qMin(imagen.width() + 40, 1000), qMin(imagen.height() + 40, 760));
    d.exec();
}
