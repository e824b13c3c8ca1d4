#pragma once
// The invoicing screen ready to save: the company database of the screen tests with the point of
// sale's numerators, a supervisor logged in, the save's outside steps on their fallbacks, and
// helpers that type a voucher into the grid as a user does and count what the save stored.

#include "companies/dtmodempresas.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/databaseerror.h"
#include "platform/hook.h"
#include "session/usuarios.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/pantalla_prueba.h"
#include "tests/printing/formulariosptovta_prueba.h"
#include "tests/support/sentenciassesion.h"
#include "tests/support/sesionprueba.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace pruebas {

// The payment steps of the save (the plan before the unit, the rows written inside it, the
// payment after it), as the program registers them.
struct CobroReal
{
    platform::ScopedHook<void(TEdicionComprobante &, const TRComprobante &)> prepararCobro {
        ServiciosGrabacionFacturador().PrepararCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) { PrepararCobroEnGrabacion(ed, c); }
    };
    platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> asentarCobro {
        ServiciosGrabacionFacturador().AsentarCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) {
            return AsentarCobroEnGrabacion(ed, c);
        }
    };
    platform::ScopedHook<void(TEdicionComprobante &, TRComprobante &)> cobro {
        ServiciosGrabacionFacturador().ProcesarCobroComprobante,
        [](TEdicionComprobante &ed, TRComprobante &c) { ProcesarCobroComprobante(ed, c); }
    };
};

// The prompts before saving, the payment after it and the base voucher's delivered quantities,
// as the program registers them (the fixture below puts them on their fallbacks).
struct PromptsYCobroReales
{
    platform::ScopedHook<bool(TEdicionComprobante &)> confirmar {
        ServiciosGrabacionFacturador().ConfirmarDatosComprobante,
        [](TEdicionComprobante &ed) { return ConfirmarDatosComprobante(ed); }
    };
    CobroReal cobro;
    platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> entregados {
        ServiciosGrabacionFacturador().ActualizarEntregadosComprobanteBase,
        [](TEdicionComprobante &ed, const TRComprobante &c) {
            return ActualizarEntregadosComprobanteBase(ed, c);
        }
    };
};

class GrabacionFacturadorTest : public PantallaFacturadorTest
{
protected:
    void sembrar() override
    {
        PantallaFacturadorTest::sembrar();
        exec("CALL InicNumeradoresComprobantes(1)");
        exec("UPDATE PuntosDeVentas SET TipoPapel = 7 WHERE Id_PtoVta = 1");
    }
    void SetUp() override
    {
        PantallaFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pasos.emplace(ServiciosGrabacionFacturador());
        // The mail of a printed voucher is not what these tests look at.
        m_mail.emplace(
            ServiciosTerminacion().EnviarComprobantesPorMail, [](const TRComprobante &) {});
        m_formularios = std::make_unique<FormulariosPtoVta>();
        m_sesion.emplace(true);
    }
    void TearDown() override
    {
        PantallaFacturadorTest::TearDown();
        m_formularios.reset();
        m_pasos.reset();
        m_mail.reset();
        m_sesion.reset();
    }

    // The screen in the mode, the voucher started for the company and the lines typed (article
    // code and quantity each), without dialogs.
    TFrmFacturador &comprobante(TFacturador modo, const char *empresa,
        const std::vector<std::pair<const char *, const char *>> &lineas)
    {
        TFrmFacturador &frm = mostrar(modo);
        MsjGuion guion; // notices of the start (a seller without commission...) are not asked
        teclearComprobante(frm, empresa, lineas);
        return frm;
    }

    // Types the company code and the lines into a shown screen, as a user does.
    static void teclearComprobante(TFrmFacturador &frm, const char *empresa,
        const std::vector<std::pair<const char *, const char *>> &lineas)
    {
        frm.resize(1100, 640);
        if (*empresa) // a stock movement names no company
            dialogos::Completar(frm.DBEditCodigoEmp, QString::fromLatin1(empresa));
        frm.DBGrdFact->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(frm.Edicion().InicializoComp);
        const QString codigo = frm.DBGrdFact->CamposVisibles().first();
        for (size_t i = 0; i < lineas.size(); ++i) {
            if (i > 0)
                nuevoRenglon(frm);
            teclearCelda(frm, codigo, QString::fromLatin1(lineas[i].first));
            teclearCelda(frm, QStringLiteral("Cantidad"), QString::fromLatin1(lineas[i].second));
        }
        frm.Edicion().MuestraDlgs = false;
    }
    // Tab on the last column of the last line opens the next line.
    static void nuevoRenglon(TFrmFacturador &frm)
    {
        frm.DBGrdFact->setCurrentIndex(
            frm.DBGrdFact->model()->index(frm.DBGrdFact->model()->rowCount() - 1,
                frm.DBGrdFact->ColumnaCampo(frm.DBGrdFact->CamposVisibles().last())));
        QTest::keyClick(frm.DBGrdFact, Qt::Key_Tab);
        QApplication::processEvents();
    }

    qint64 filas(const char *tabla)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla));
    }
    qint64 proximoNro(int tipo)
    {
        return entero(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                     "Id_PtoVta = 1 AND Tipo = %1")
                          .arg(tipo));
    }
    // Every row of the draft but its heartbeat, so that a test sees it left as it was.
    QString fotoBorrador()
    {
        QStringList filas;
        for (const char *tabla : { "TMP_Comprobante", "TMP_ComprobanteDetalle",
                 "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries", "TMP_CompOtrosTributos" }) {
            QSqlQuery q(db());
            q.exec(QStringLiteral("SELECT * FROM %1 WHERE Id_TmpComp = %2 ORDER BY 1")
                       .arg(QString::fromLatin1(tabla), idTmp()));
            while (q.next()) {
                QStringList valores;
                for (int i = 0; i < q.record().count(); ++i)
                    if (q.record().fieldName(i) != QLatin1String("ChkValidate"))
                        valores << q.value(i).toString();
                filas << QString::fromLatin1(tabla) + QLatin1Char(':') + valores.join(u'|');
            }
        }
        return filas.join(u'\n');
    }

    TServiciosGrabacionFacturador &pasos() { return ServiciosGrabacionFacturador(); }

private:
    std::optional<platform::ScopedFallbacks<TServiciosGrabacionFacturador>> m_pasos;
    std::optional<platform::ScopedHook<void(const TRComprobante &)>> m_mail;
    std::unique_ptr<FormulariosPtoVta> m_formularios;
    std::optional<SesionPrueba> m_sesion;
};

// The same voucher on an edit with no window: the company taken by its code as the window takes
// it, the voucher started, and each line's code and quantity through the cell rules the grid
// calls. False, with the draft as far as it got, when the company, the start or a code is refused.
inline bool ArmarBorradorEnEdicion(TEdicionComprobante &ed, const char *empresa,
    const std::vector<std::pair<const char *, const char *>> &lineas)
{
    if (*empresa) {
        TREmpresa cliente;
        if (!CargarEmpresa(EmpOrdXCodigo, QString::fromLatin1(empresa), cliente))
            return false;
        ed.Emp = cliente;
        CargarEmpresaEnCompTMP(ed, cliente);
        AsignarTipoPrecio(ed, cliente);
    }
    if (!InicComprobante(ed))
        return false;
    platform::Query &d = *ed.MyQCompDetTMP();
    for (const auto &[codigo, cantidad] : lineas) {
        // The grid posts a numbered empty line before its code is typed; the start may leave one.
        if (d.isEmpty() || Campo(d, "Inicializo").asBoolean()) {
            d.append();
            d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(d.recordCount() + 1);
            d.post();
        }
        d.last();
        if (!ValidarCodigoRenglon(ed, QString::fromLatin1(codigo)))
            return false;
        if (!d.isEditing())
            d.edit();
        d.fieldByName(QStringLiteral("Cantidad")).setAsDecimal(QString::fromLatin1(cantidad));
        d.post();
        ed.CambioDBGrid = true;
        ValidarCeldaDetalle(ed, QStringLiteral("Cantidad"), false);
    }
    ed.MuestraDlgs = false;
    return true;
}

// A workstation's session in a process of its own on a database seeded as GrabacionFacturadorTest
// seeds it: its main data module, the entity and branch, the voucher types, a supervisor.
inline void IniciarPuesto(const QString &base)
{
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
    FijarAplicarPermisos({});
    FijarEsSupervisor([] { return true; });
    UsuarioActual.IdUsuario = 7;
    UsuarioActual.Usuario = QStringLiteral("cajero");
}

// What a workstation of PuestoDeGrabacion types and where it invoices from.
struct TBorradorPuesto
{
    qint64 ptoVta = 1;
    QByteArray empresa = "C40";
    std::vector<std::pair<QByteArray, QByteArray>> lineas = { { "A1", "1" }, { "A2", "2" } };
    // Prints "SENTENCIAS <statements> <SELECT> <INSERT> <UPDATE> <SET> <CALL> <COMMIT> <other>"
    // for its last save, from the session's status counters, "MUESTRA <id>" with the last
    // voucher it stored and "HILO <connection id>" (the server's log names it so).
    bool contarSentencias = false;
};

// A workstation of its own, run in a process of its own (its main data module and a voucher being
// edited, no window) on a database seeded as GrabacionFacturadorTest seeds it. Prints "LISTO" once
// set up and waits for the start file; then saves `cantidad` invoices of the draft's lines to its
// customer, entering each into a new draft, or with `unBorrador` one draft saved again and again
// (its number cleared in between) so that the saves alone are timed. Prints "CPU <microseconds>"
// it used from the start file on, then "FIN <failures>".
// The save's steps run on their fallbacks; ajustar swaps some for the run, and may take back
// those the program registers at start-up from `programa`.
inline void PuestoDeGrabacion(const QString &base, int cantidad, const QString &largada,
    bool unBorrador,
    const std::function<void(TServiciosGrabacionFacturador &pasos,
        const TServiciosGrabacionFacturador &programa)> &ajustar
    = {},
    const TBorradorPuesto &borrador = {})
{
    IniciarPuesto(base);
    const TServiciosGrabacionFacturador programa = ServiciosGrabacionFacturador();
    platform::ScopedFallbacks<TServiciosGrabacionFacturador> pasos(ServiciosGrabacionFacturador());
    if (ajustar)
        ajustar(ServiciosGrabacionFacturador(), programa);
    FormulariosPtoVta formularios(30, borrador.ptoVta);
    std::vector<std::pair<const char *, const char *>> lineas;
    for (const auto &[codigo, cantidadLinea] : borrador.lineas)
        lineas.emplace_back(codigo.constData(), cantidadLinea.constData());
    // The voucher being edited, without a window: the save's cost is the edit's, not a screen's.
    std::unique_ptr<TEdicionComprobante> ed;
    const auto nuevoBorrador = [&] {
        ed = std::make_unique<TEdicionComprobante>();
        ed->TipoFacturador = TFacturador::TFFactArticulos;
        ed->InicFacturador();
        ed->ActImportador->setVisible(false);
        return ArmarBorradorEnEdicion(*ed, borrador.empresa.constData(), lineas);
    };
    if (unBorrador) {
        MsjGuion guion;
        if (!nuevoBorrador())
            std::printf("FALLA inicio: %s\n", qPrintable(guion.textos().join(u' ')));
    }
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(largada))
        QThread::msleep(1);
    const auto cpuUs = [] {
        rusage u {};
        getrusage(RUSAGE_SELF, &u);
        return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec
            + u.ru_stime.tv_usec;
    };
    const qint64 cpuLargada = cpuUs();
    int fallas = 0;
    for (int i = 0; i < cantidad; ++i) {
        MsjGuion guion;
        const char *paso = "borrador";
        const auto falla = [&](const QString &motivo) {
            ++fallas;
            std::printf("FALLA %s: %s %s\n", paso, qPrintable(motivo),
                qPrintable(guion.textos().join(u' ')));
        };
        try {
            if (!unBorrador) {
                if (!nuevoBorrador()) {
                    falla(QStringLiteral("no armó el borrador"));
                    continue;
                }
            } else if (i > 0) {
                platform::Query &cab = *ed->MyQCompTMP();
                cab.edit();
                cab.fieldByName(QStringLiteral("Numero")).setAsString(QString());

                cab.post();
                // The same draft stored again on purpose: it forgets the voucher it became.
                auto olvidar = ConsultaDtMod({ QStringLiteral("UPDATE TMP_Comprobante SET "
                                                              "Id_CompGuardado = NULL WHERE "
                                                              "Id_TmpComp = :id") });
                olvidar->paramByName(QStringLiteral("id")).setAsInteger(ed->IdCompTmp());
                olvidar->execSql();
            }
            paso = "grabación";
            const bool contar = borrador.contarSentencias && i == cantidad - 1;
            QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
            const std::array<qint64, 7> antes
                = contar ? testsupport::SentenciasDeSesion(db) : std::array<qint64, 7> {};
            if (!GrabarComprobanteFacturador(*ed))
                falla(QStringLiteral("no guardó"));
            if (contar)
                testsupport::AvisarSentencias(db, antes, ed->IdUltCompGenerado);
            paso = "borrado del borrador";
            if (!unBorrador)
                ed->BorrarComprobanteTmp();
        } catch (const platform::DatabaseError &e) {
            falla(e.message());
        } catch (const MsjTerminacion &) {
            falla(QStringLiteral("el programa terminó"));
        }
    }
    std::printf("CPU %lld\nFIN %d\n", cpuUs() - cpuLargada, fallas);
    std::fflush(stdout);
    if (ed)
        ed->BorrarComprobanteTmp();
    ed.reset();
    LiberarDtMod();
}

} // namespace pruebas
