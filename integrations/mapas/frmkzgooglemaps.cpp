/*
 * Places marks on a map by address and shows them in the system browser as a generated HTML page.
 * MostrarGoogleMaps runs the dialog; once its event loop starts, Ubicar looks up the positions,
 * has EscribirPagina write the page and opens it. The marks travel as JSON in the variable
 * `datos`, which the fixed script kGuion reads to draw them. m_pagina links the steps: it stays
 * empty until the page is completely written, and the open button depends on it. Closing the
 * dialog deletes the page's folder and the files named in the marks.
 */
#include "integrations/mapas/frmkzgooglemaps.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzini.h"
#include "integrations/mapas/geocodificador.h"
#include "session/comandosprincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kSeccion = QStringLiteral("Mapas");

// The map library the page loads, checked against its published digests: a changed file on the
// way is refused by the browser.
const QString kScript = QStringLiteral("https://unpkg.com/leaflet@1.9.4/dist/leaflet.js");
const QString kScriptIntegridad
    = QStringLiteral("sha256-20nQCchB9co0qIjJZRGuk2/Z9VM+kNiyxNV1lvTlZBo=");
const QString kEstilo = QStringLiteral("https://unpkg.com/leaflet@1.9.4/dist/leaflet.css");
const QString kEstiloIntegridad
    = QStringLiteral("sha256-p4NxAoJBhIIN+hmNHrzRCf9tD/miZyoHS5obTRR9BMY=");
// Leaflet itself fills in {z}, {x} and {y}, the zoom level and the tile's position.
const QString kTeselas = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");

// The map on show, or null. MostrarGoogleMaps sets it around exec() and refuses a second map while
// it is set.
TFrmKzGoogleMaps *g_abierto = nullptr;

// An ini value, or its default when empty.
QString valorMapa(const QString &clave, const QString &defecto)
{
    const QString v = LeerIniString(kSeccion, clave);
    return v.isEmpty() ? defecto : v;
}

// The digest a file of the page is checked against: the ini's, or the published one of the
// default file; a file of the ini's own without its digest goes unchecked.
QString integridad(const QString &claveURL, const QString &defectoURL, const QString &claveDigesto,
    const QString &defectoDigesto)
{
    // A digest in the ini wins whatever the address is. Without one, an empty or default address
    // gets the built-in digest, and another address gets an empty text, for which EscribirPagina
    // leaves out the integrity attribute. Changing a default address therefore means changing its
    // digest constant too.
    const QString d = LeerIniString(kSeccion, claveDigesto);
    if (!d.isEmpty())
        return d;
    return valorMapa(claveURL, defectoURL) == defectoURL ? defectoDigesto : QString();
}

// A tile address of the ini with the key in place of "{clave}".
QString teselas(const QString &clave, const QString &defecto)
{
    // An address without "{clave}" passes through unchanged. An empty result, possible for the two
    // optional layers, makes the script hide that layer's checkbox.
    return valorMapa(clave, defecto)
        .replace(QStringLiteral("{clave}"), LeerIniTexto(kSeccion, QStringLiteral("Clave")));
}

// JSON inside a <script> element: "<" written as its escape, so no text closes the element.
QString jsonEnScript(const QJsonDocument &d)
{
    return QString::fromUtf8(d.toJson(QJsonDocument::Compact))
        .replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
}

// clang-format off
const char kGuion[] = R"JS(
var mapa = L.map('mapa');
L.tileLayer(datos.teselas, {maxZoom: 19}).addTo(mapa);
var capas = {trafico: datos.trafico, clima: datos.clima};
Object.keys(capas).forEach(function (k) {
  var caja = document.getElementById(k);
  if (!capas[k]) { caja.parentNode.style.display = 'none'; return; }
  var capa = L.tileLayer(capas[k]);
  caja.onchange = function () { caja.checked ? capa.addTo(mapa) : mapa.removeLayer(capa); };
});
var limites = [];
datos.marcas.forEach(function (m) {
  var op = {title: m.titulo};
  if (m.icono) op.icon = L.icon({iconUrl: m.icono, iconSize: [32, 32], iconAnchor: [16, 32]});
  var mk = L.marker([m.lat, m.lon], op).addTo(mapa).bindPopup(m.info);
  if (m.animado && mk._icon) mk._icon.classList.add('cae');
  limites.push([m.lat, m.lon]);
});
if (datos.inicial) mapa.setView([datos.marcas[0].lat, datos.marcas[0].lon], 16);
if (limites.length > 1) mapa.fitBounds(limites, {padding: [30, 30]});
else if (!limites.length) mapa.setView([-34.6, -58.4], 5);
)JS";
// clang-format on

} // namespace

// The marks are copied, so Ubicar can store positions in them without touching the caller's. The
// array of 512 lives on the heap, which keeps it out of the dialog object that MostrarGoogleMaps
// puts on the stack.
TFrmKzGoogleMaps::TFrmKzGoogleMaps(const QString &titulo, const TRGoogleMapsMark &marca,
    const TARGoogleMapsMarks &marcas, QWidget *owner)
    : QDialog(owner)
    , m_titulo(titulo)
    , m_marca(marca)
    , m_marcas(std::make_unique<TARGoogleMapsMarks>(marcas))
{
    setObjectName(QStringLiteral("FrmKzGoogleMaps"));
    setWindowTitle(QStringLiteral("Mapa - ") + titulo);
    setMinimumWidth(520);
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    MemErrores = CrearControl<QPlainTextEdit>(this, "MemErrores");
    MemErrores->setReadOnly(true);
    MemErrores->setVisible(false);
    BtnAbrir = new QPushButton(QStringLiteral("&Abrir Mapa"), this);
    // Stays disabled until Ubicar has a written page to open.
    BtnAbrir->setEnabled(false);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one of
    // them.
    for (QPushButton *b : { BtnAbrir, BtnSalir })
        b->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAbrir);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblEstado);
    raiz->addWidget(MemErrores, 1);
    raiz->addLayout(botones);
    ConectarClics(
        this, { { BtnAbrir, &TFrmKzGoogleMaps::AbrirPagina }, { BtnSalir, &QDialog::reject } });
    // The marks are looked up once the dialog shows, so the user sees the progress.
    QTimer::singleShot(0, this, &TFrmKzGoogleMaps::Ubicar);
}

// Covers a dialog destroyed without passing through done(). After done() the folder is already
// released and files already removed are skipped, so the second run does no harm.
TFrmKzGoogleMaps::~TFrmKzGoogleMaps()
{
    BorrarArchivos();
}

void TFrmKzGoogleMaps::Estado(const QString &texto)
{
    // Painted now: the look-ups that follow hold the thread.
    LblEstado->setText(texto);
    LblEstado->repaint();
}

void TFrmKzGoogleMaps::AgregarError(const QString &texto)
{
    MemErrores->appendPlainText(QStringLiteral("• ") + texto);
    MemErrores->setVisible(true);
}

// Runs once, from the constructor's timer: the initial mark first, then the further ones, then the
// page. Several results are treated differently for the two kinds. With three places found, the
// initial mark takes the first and reports the ambiguity, while a further mark reports it and is
// left off the map.
void TFrmKzGoogleMaps::Ubicar()
{
    Estado(QStringLiteral("Conectando a GoogleMaps..."));
    // One result is the place; none or several (for a further mark) place nothing. `error`
    // tells a service that could not be asked from an address that was not found.
    const auto geocodificar = [this](TRGoogleMapsMark &m, QList<TPosicionMapa> &r) {
        Estado(QStringLiteral("Localizando ") + m.Direccion + QStringLiteral("..."));
        QString error;
        // A failed request empties the list, so the caller's "not found" branch runs too: the box
        // then shows the service's reason followed by the address.
        if (!Geocodificador().Geocodificar(ConsultaGeocodificacion(m), r, error)) {
            AgregarError(error);
            r.clear();
        }
    };
    bool inicial = false;
    QList<int> ubicadas;
    QList<TPosicionMapa> r;
    if (!m_marca.Direccion.isEmpty()) {
        geocodificar(m_marca, r);
        const QString q = ConsultaGeocodificacion(m_marca);
        if (r.isEmpty())
            AgregarError(QStringLiteral("No se a encontrado el domicilio : ") + q);
        else {
            if (r.size() > 1)
                AgregarError(QStringLiteral("Se han encontrado mas de un domicilio : ") + q);
            m_marca.Latitud = r.first().Latitud;
            m_marca.Longitud = r.first().Longitud;
            inicial = true;
        }
    }
    Estado(QStringLiteral("Conectado a GoogleMaps"));
    // The whole array is walked, because an empty slot is skipped and does not end the list;
    // callers may leave gaps.
    for (int i = 0; i < kMaxMarcasMapa; ++i) {
        TRGoogleMapsMark &m = (*m_marcas)[i];
        if (m.Direccion.isEmpty())
            continue;
        geocodificar(m, r);
        const QString q = ConsultaGeocodificacion(m);
        if (r.isEmpty())
            AgregarError(QStringLiteral("No se a encontrado el domicilio ") + q);
        else if (r.size() > 1)
            AgregarError(QStringLiteral("Se han encontrado mas de un domicilio ") + q);
        else {
            m.Latitud = r.first().Latitud;
            m.Longitud = r.first().Longitud;
            // Indexes are kept instead of copies, so EscribirPagina reads the marks with the
            // positions just stored in m_marcas.
            ubicadas << i;
        }
    }
    EscribirPagina(ubicadas, inicial);
    Estado(QString());
    // Means that the attempt has finished, not that it succeeded: it is set even when no page
    // could be written. An empty ArchivoPagina tells that case apart.
    m_listo = true;
    if (!m_pagina.isEmpty()) {
        BtnAbrir->setEnabled(true);
        AbrirPagina();
    }
    Q_EMIT MapaListo();
}

// Gives the copy a fixed base name and keeps the file's last extension: "foto.PNG" copied as
// "imagen3" becomes "imagen3.PNG". The result is the bare name, which the page resolves against
// its own folder. It is also empty when the copy fails, and since QFile::copy does not overwrite,
// two files of one page need different names.
QString TFrmKzGoogleMaps::CopiarAPagina(const QString &archivo, const QString &nombre)
{
    const QFileInfo fi(archivo);
    if (archivo.isEmpty() || !fi.isFile())
        return {};
    const QString copia = nombre + (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix());
    return QFile::copy(archivo, QDir(m_carpeta->path()).filePath(copia)) ? copia : QString();
}

// Gathers the marks into `datos`, joins the HTML around them and writes mapa.html. On a failure it
// reports the reason and returns with m_pagina still empty, so Ubicar neither enables the button
// nor opens the browser.
void TFrmKzGoogleMaps::EscribirPagina(const QList<int> &ubicadas, bool inicial)
{
    // The folder must exist before the first CopiarAPagina. QTemporaryDir replaces the X's with a
    // unique ending and deletes the folder with its contents when it is destroyed.
    m_carpeta
        = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("mapa-XXXXXX")));
    if (!m_carpeta->isValid()) {
        AgregarError(QStringLiteral("No se pudo crear la carpeta temporal del mapa."));
        return;
    }
    QJsonArray marcas;
    // The number keeps the pictures' names apart: 0 for the initial mark and index + 1 for the
    // others, so slot 0 with a picture gives "imagen1".
    const auto agregar = [&](const TRGoogleMapsMark &m, const QString &icono, int n) {
        const QString imagen = CopiarAPagina(m.MarkImagePath, QStringLiteral("imagen%1").arg(n));
        marcas.append(QJsonObject { { QStringLiteral("titulo"), m.Titulo },
            { QStringLiteral("lat"), m.Latitud }, { QStringLiteral("lon"), m.Longitud },
            { QStringLiteral("animado"), m.MarkAnimado }, { QStringLiteral("icono"), icono },
            { QStringLiteral("info"), VentanaInfoMarca(m, imagen) } });
    };
    // The initial mark has to go in first, because the script takes datos.marcas[0] for it when
    // `inicial` is true. It centres there at zoom 16, and with two or more marks fitBounds then
    // widens the view to hold them all.
    if (inicial)
        agregar(m_marca, CopiarAPagina(m_marca.MarkIconPath, QStringLiteral("icono")), 0);
    // The empty icon makes the script leave its icon option unset, so further marks show Leaflet's
    // default marker.
    for (int i : ubicadas)
        agregar((*m_marcas)[i], QString(), i + 1);
    // The names here are the ones kGuion reads as datos.inicial, datos.marcas and so on; renaming
    // one means changing the script as well.
    const QJsonObject datos { { QStringLiteral("inicial"), inicial },
        { QStringLiteral("marcas"), marcas },
        { QStringLiteral("teselas"), teselas(QStringLiteral("TeselasURL"), kTeselas) },
        { QStringLiteral("trafico"), teselas(QStringLiteral("CapaTrafico"), QString()) },
        { QStringLiteral("clima"), teselas(QStringLiteral("CapaClima"), QString()) } };
    // Ini values end up inside quoted attributes; escaping keeps a quote or an ampersand in an
    // address from breaking the tag.
    const auto atributo = [](const QString &s) { return s.toHtmlEscaped(); };
    const QString digesto = integridad(QStringLiteral("ScriptURL"), kScript,
        QStringLiteral("ScriptIntegridad"), kScriptIntegridad);
    const QString digestoEstilo = integridad(QStringLiteral("EstiloURL"), kEstilo,
        QStringLiteral("EstiloIntegridad"), kEstiloIntegridad);
    // The crossorigin attribute goes along with integrity because a browser can check the digest
    // of a file from another site only when it is fetched with CORS. Without a digest both are
    // left out.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>")
        + m_titulo.toHtmlEscaped() + QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"")
        + atributo(valorMapa(QStringLiteral("EstiloURL"), kEstilo)) + u'"'
        + (digestoEstilo.isEmpty() ? QString()
                                   : QStringLiteral(" integrity=\"") + atributo(digestoEstilo)
                    + QStringLiteral("\" crossorigin=\"\""))
        + QStringLiteral(">\n<script src=\"")
        + atributo(valorMapa(QStringLiteral("ScriptURL"), kScript)) + u'"'
        + (digesto.isEmpty() ? QString()
                             : QStringLiteral(" integrity=\"") + atributo(digesto)
                    + QStringLiteral("\" crossorigin=\"\""))
        + QStringLiteral("></script>\n<style>html,body,#mapa{height:100%;margin:0}"
                         "#controles{position:absolute;top:10px;right:10px;z-index:1000;"
                         "background:#fff;padding:4px 8px;font:13px sans-serif}"
                         "@media print{#controles{display:none}}"
                         ".cae{animation:cae .6s ease-out}"
                         "@keyframes cae{from{margin-top:-300px}}</style>\n</head><body>\n"
                         "<div id=\"controles\"><label><input type=\"checkbox\" id=\"trafico\">"
                         "Tráfico</label> <label><input type=\"checkbox\" id=\"clima\">Clima"
                         "</label> <button onclick=\"window.print()\">Imprimir</button></div>\n"
                         "<div id=\"mapa\"></div>\n<script>\nvar datos = ")
        + jsonEnScript(QJsonDocument(datos)) + QStringLiteral(";\n") + QString::fromLatin1(kGuion)
        + QStringLiteral("</script>\n</body></html>\n");
    // QSaveFile writes under a temporary name and puts the file in place on commit(), so a failed
    // write leaves no half page behind.
    QSaveFile f(QDir(m_carpeta->path()).filePath(QStringLiteral("mapa.html")));
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit()) {
        AgregarError(QStringLiteral("No se pudo escribir la página del mapa."));
        return;
    }
    // The single place that sets m_pagina, reached after a successful commit.
    m_pagina = f.fileName();
}

// Called by Ubicar once and then by the button as often as the user wants; both need m_pagina to
// be set.
void TFrmKzGoogleMaps::AbrirPagina()
{
    if (!AbrirPaginaWeb(QUrl::fromLocalFile(m_pagina)))
        AgregarError(QStringLiteral("No se pudo abrir el navegador del sistema."));
}

void TFrmKzGoogleMaps::BorrarArchivos()
{
    // Releasing the QTemporaryDir removes the page together with its copies of the icon and
    // pictures.
    m_carpeta.reset();
    // The callers pass temporary copies in the marks' files.
    const auto borrar = [](const TRGoogleMapsMark &m) {
        for (const QString &a : { m.MarkIconPath, m.MarkImagePath })
            if (!a.isEmpty() && QFileInfo(a).isFile())
                QFile::remove(a);
    };
    borrar(m_marca);
    for (const TRGoogleMapsMark &m : *m_marcas)
        borrar(m);
}

// Accepting, rejecting and closing the window all end here in Qt, so the clean-up hangs on this
// one method.
void TFrmKzGoogleMaps::done(int r)
{
    BorrarArchivos();
    QDialog::done(r);
}

// exec() runs its own event loop, in which the user could ask for another map; g_abierto turns
// that call away before a second dialog is built. It is cleared after exec() because it points to
// a local object.
int MostrarGoogleMaps(
    const QString &titulo, const TRGoogleMapsMark &marca, const TARGoogleMapsMarks &marcas)
{
    if (g_abierto)
        return QDialog::Rejected;
    TFrmKzGoogleMaps f(titulo, marca, marcas);
    g_abierto = &f;
    const int r = f.exec();
    g_abierto = nullptr;
    return r;
}
