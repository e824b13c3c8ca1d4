/*
 * Everything here changes or reads state that Qt keeps for the whole application: default locale,
 * translators, icon theme, style and palette. The icon functions form a chain: one settles the
 * theme, another turns an action name into an icon name, and a third turns that name into an icon.
 * The theme must be settled before buttons are prepared, because the choice between icon and text
 * is made once, at that moment. The style list and the function that applies a style agree on the
 * names through one shared suffix.
 */
#include "foundation/aspecto.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// The leading space is part of the suffix: removing these 7 characters from "Fusion Oscuro" leaves
// "Fusion", the key the style factory knows.
const QString kSufijoOscuro = QStringLiteral(" Oscuro");

QPalette PaletaOscura()
{
    QPalette p;
    const QColor fondo(45, 45, 48), base(30, 30, 32), texto(225, 225, 225), resalte(42, 130, 218);
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, fondo);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, resalte);
    p.setColor(QPalette::Highlight, resalte);
    p.setColor(QPalette::HighlightedText, Qt::black);
    // The disabled greys must come after the general colours: setColor without a group writes
    // every group, so the reverse order would paint disabled text like enabled text.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    return p;
}

} // namespace

bool InstalarIdiomaSistema()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Installed once per application, even when called again.
    if (app->property("corvanta.idioma").toBool())
        return true;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool alguna = false;
    // Each catalogue is tried by itself, and one that loads is enough for a true result. The
    // locale search goes from es_AR to plain es, so a file such as qtbase_es.qm is accepted.
    for (const char *base : { "qtbase", "qtserialport", "qtmultimedia" }) {
        auto *t = new QTranslator(app);
        if (t->load(QLocale(QLocale::Spanish, QLocale::Argentina), QLatin1String(base),
                QStringLiteral("_"), carpeta)) {
            // installTranslator does not take ownership; the application, as parent, keeps the
            // translator alive for as long as it is in use.
            QCoreApplication::installTranslator(t);
            alguna = true;
        } else {
            delete t;
        }
    }
    // The result is stored rather than a plain true: when no catalogue loads the property stays
    // false, and a later call searches again.
    app->setProperty("corvanta.idioma", alguna);
    return alguna;
}

void InstalarTemaIconos()
{
    // Some platforms (offscreen, minimal) give no search paths: the freedesktop folders then.
    QStringList rutas = QIcon::themeSearchPaths();
    // The extra folders go after the ones Qt gave, which keep their priority. A data folder
    // /usr/share adds /usr/share/icons if it exists and is not listed yet.
    for (const QString &datos :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString carpeta = QDir(datos).filePath(QStringLiteral("icons"));
        if (!rutas.contains(carpeta) && QDir(carpeta).exists())
            rutas << carpeta;
    }
    QIcon::setThemeSearchPaths(rutas);
    // hicolor is the freedesktop fallback theme, so finding it means no real theme was chosen. The
    // document-save icon is the probe that the named theme is really installed, not just
    // configured.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")
        && QIcon::hasThemeIcon(QStringLiteral("document-save")))
        return;
    // A theme can only be probed by making it current, so when none of the three has the icon the
    // last name tried stays set.
    for (const char *tema : { "breeze", "Adwaita", "oxygen" }) {
        QIcon::setThemeName(QLatin1String(tema));
        if (QIcon::hasThemeIcon(QStringLiteral("document-save")))
            return;
    }
}

QIcon IconoSistema(const QString &nombre)
{
    return nombre.isEmpty() ? QIcon() : QIcon::fromTheme(nombre);
}

QString NombreIconoAccion(const QString &nombreAccion)
{
    // First match wins: the more specific words stand before the general ones.
    struct Regla
    {
        const char *palabra;
        const char *icono;
    };
    // A word matches anywhere in the name and in any case, and the row order decides between
    // several: "ListadoClientes" meets "Listad" before "Cliente" and gets view-list-details. A new
    // row must be placed with the rows below it in mind.
    static const Regla reglas[] = {
        { "Salir", "application-exit" },
        { "Imprim", "document-print" },
        { "Mail", "mail-message-new" },
        { "Calculadora", "accessories-calculator" },
        { "Calendario", "office-calendar" },
        { "Agenda", "office-calendar" },
        { "Backup", "document-save" },
        { "Script", "text-x-script" },
        { "Usuario", "system-users" },
        { "Permiso", "dialog-password" },
        { "Conexion", "network-connect" },
        { "Acerca", "help-about" },
        { "Info", "help-about" },
        { "Configur", "preferences-system" },
        { "Condicion", "preferences-system" },
        { "Tasas", "preferences-system" },
        { "Google", "applications-internet" },
        { "Informe", "x-office-document" },
        { "Listad", "view-list-details" },
        { "Grafic", "office-chart-bar" },
        { "Caja", "wallet-open" },
        { "Banco", "wallet-open" },
        { "Cheque", "wallet-open" },
        { "Fact", "document-new" },
        { "Comp", "document-multiple" },
        { "Empresa", "contact-new" },
        { "Cliente", "contact-new" },
        { "Proveedor", "contact-new" },
        { "Articulo", "package-x-generic" },
        { "Arts", "package-x-generic" },
        { "Stock", "package-x-generic" },
        { "Datos", "folder-open" },
    };
    for (const Regla &r : reglas)
        if (nombreAccion.contains(QLatin1String(r.palabra), Qt::CaseInsensitive))
            return QLatin1String(r.icono);
    return {};
}

void PrepararBotonRegistro(QPushButton *boton, TBotonRegistro cual)
{
    struct Datos
    {
        const char *icono;
        const char *texto; // shown when the theme has no such icon
        const char *ayuda;
    };
    // The rows follow the order of TBotonRegistro, whose value is used as the index; a change in
    // one must be made in the other.
    static const Datos datos[] = {
        { "go-first", "|<", "Primero" },
        { "go-previous", "<", "Anterior" },
        { "go-next", ">", "Siguiente" },
        { "go-last", ">|", "Último" },
    };
    const Datos &d = datos[static_cast<int>(cual)];
    const QIcon icono = IconoSistema(QLatin1String(d.icono));
    boton->setIcon(icono);
    // A button shows either the icon or the text. The empty string also clears a text set when the
    // button was made.
    boton->setText(icono.isNull() ? QLatin1String(d.texto) : QString());
    // The help text goes through fromUtf8 because "Último" is not ASCII. As accessible name it
    // also gives screen readers a word when the button has only an icon.
    boton->setToolTip(QString::fromUtf8(d.ayuda));
    boton->setAccessibleName(QString::fromUtf8(d.ayuda));
}

QStringList EstilosDisponibles()
{
    QStringList estilos;
    for (const QString &s : QStyleFactory::keys()) {
        estilos << s;
        estilos << s + kSufijoOscuro;
    }
    return estilos;
}

bool AplicarEstilo(const QString &nombre)
{
    // The comparison is exact, so "fusion" is refused although the style factory itself ignores
    // case.
    if (nombre.isEmpty() || !EstilosDisponibles().contains(nombre))
        return false;
    const bool oscuro = nombre.endsWith(kSufijoOscuro);
    const QString base = oscuro ? nombre.chopped(kSufijoOscuro.size()) : nombre;
    QStyle *estilo = QStyleFactory::create(base);
    if (!estilo)
        return false;
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(estilo);
    // The palette is set for light styles too: going from "Fusion Oscuro" to "Fusion" would
    // otherwise keep the dark colours.
    QApplication::setPalette(oscuro ? PaletaOscura() : estilo->standardPalette());
    return true;
}
