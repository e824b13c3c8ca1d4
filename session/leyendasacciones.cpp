/*
 * Turns the main menu's table into the captions an administrator reads when granting actions, such
 * as "Caja » Informes » Movimientos". armar first collects the sub-menu captions, then the items
 * that follow an action, then writes one record per action row and appends the fixed list of
 * actions outside the menu. LeyendasAcciones keeps that list for the whole run, and LeyendaAccion
 * answers from a hash made of it, so both give the same text.
 */
#include "session/leyendasacciones.h"

#include "session/menuprincipal.h"

#include <QHash>
#include <QStringList>

namespace {

// Actions of other forms and feature switches that have no place in the main menu.
constexpr const char *kFueraDelMenu[][2] = {
    { "ActEmpresasBorrar", "Empresas: Borrar Empresa" },
    { "ActEmpresasCtaCteImprime", "Empresas: Imprimir Cuenta Corriente" },
    { "ActActualizacionPreciosRestaurar", "Restaurar Actualización de Precios" },
    { "ActArticulosImagenes", "Imágenes de Artículos" },
    { "ActArticulosInsumosABM", "Insumos de Artículos" },
    { "ActAsientoCompra", "Asiento contable de Compras" },
    { "ActAsientoVenta", "Asiento contable de Ventas" },
    { "ActCalendarioRecordatorioDeEventoVtoCheque", "Recordatorio de vencimiento de Cheques" },
    { "ActCalendarioRecordatorioDeEventos", "Recordatorio de Eventos" },
    { "ActChqScan", "Escanear Cheques" },
    { "ActCobradores", "Cobradores" },
    { "ActCompWSFEx", "Comprobantes Electrónicos de Exportación" },
    { "ActEmiteGuiaTransporte", "Emite Guía de Transporte" },
    { "ActEmpGuardaDocumentos", "Documentos de Empresas" },
    { "ActEmpresasLugaresEntrega", "Lugares de Entrega de Empresas" },
    { "ActEmpresasMensajesAudio", "Mensajes de Voz de Empresas" },
    { "ActEmpresasUsaDatosAdicionales", "Datos Adicionales de Empresas" },
    { "ActExtrasParamContables", "Parámetros Contables" },
    { "ActFiscal", "Impresora Fiscal" },
    { "ActImportador", "Importador" },
    { "ActMailEnviarComprobantes", "Enviar Comprobantes por E-Mail" },
    { "ActMailEnviarCtaCte", "Enviar Cuenta Corriente por E-Mail" },
    { "ActMailEnviarListaPrecios", "Enviar Lista de Precios por E-Mail" },
    { "ActMailEnviarRemitoAutomaticamente", "Enviar Remito por E-Mail automáticamente" },
    { "ActMailEnviarSaldos", "Enviar Saldos por E-Mail" },
    { "ActRemitoAutomatico", "Remito Automático" },
    { "ActUsaArticulosConComponentes", "Artículos con Componentes" },
};

const QString kSeparador = QStringLiteral(" » ");

// Drops each '&', so "Retiro de Ca&Ja" gives "Retiro de CaJa"; a doubled "&&" would vanish as
// well. Trimming matters for captions like "&ABM de Comprobantes ".
QString limpia(const char *leyenda)
{
    return QString::fromUtf8(leyenda).remove(u'&').trimmed();
}

std::vector<TLeyendaAccion> armar()
{
    const std::vector<TEntradaMenu> &menu = EntradasMenuPrincipal();
    QHash<QString, QString> subMenus; // name -> caption
    for (const TEntradaMenu &e : menu)
        if (e.tipo == TTipoEntrada::SubMenu)
            subMenus.insert(QLatin1String(e.nombre), limpia(e.leyenda));
    const auto lugar = [&](const TEntradaMenu &e) {
        QStringList partes;
        // SkipEmptyParts makes an empty path give no parts; otherwise a top-level caption would
        // start with the separator. A name without a known sub-menu stands for itself.
        for (const QString &s : QString::fromLatin1(e.ruta).split(u'/', Qt::SkipEmptyParts))
            partes << subMenus.value(s, s);
        partes << limpia(e.leyenda);
        return partes.join(kSeparador);
    };
    // Items that follow an action elsewhere: where a switch without a place of its own shows.
    QHash<QString, QStringList> seguidores;
    for (const TEntradaMenu &e : menu)
        if (e.tipo == TTipoEntrada::Item && *e.accion)
            seguidores[QLatin1String(e.accion)] << lugar(e);

    std::vector<TLeyendaAccion> r;
    for (const TEntradaMenu &e : menu) {
        // OtroLugar rows are passed over too, so ActCompPagosXVendedor appears under Comprobantes
        // and not again under Empresas.
        if (e.tipo != TTipoEntrada::Accion)
            continue;
        const QString nombre = QLatin1String(e.nombre);
        QString leyenda = lugar(e);
        // For ActUsaProyectos, which has no place, this gives "Proyectos (Caja » Cobrar con
        // Intereses)". ActTAdminBackupsFrms also has a follower but keeps its plain path, because
        // its own place already tells where it is.
        if (!*e.ruta && seguidores.contains(nombre))
            leyenda += QStringLiteral(" (") + seguidores.value(nombre).join(QStringLiteral("; "))
                + u')';
        r.push_back({ nombre, leyenda });
    }
    for (const auto &f : kFueraDelMenu)
        r.push_back({ QLatin1String(f[0]), QString::fromUtf8(f[1]) });
    return r;
}

} // namespace

const std::vector<TLeyendaAccion> &LeyendasAcciones()
{
    static const std::vector<TLeyendaAccion> leyendas = armar();
    return leyendas;
}

QString LeyendaAccion(const QString &nombre)
{
    // Built on the first call. If a name were listed twice, the later caption would win here while
    // LeyendasAcciones would show both.
    static const QHash<QString, QString> porNombre = [] {
        QHash<QString, QString> h;
        for (const TLeyendaAccion &l : LeyendasAcciones())
            h.insert(l.nombre, l.leyenda);
        return h;
    }();
    return porNombre.value(nombre.trimmed());
}
