/*
 * Declares three COM objects that share out a registry lookup: TwsPadron asks, TContribuyente
 * holds the answer and TDomicilio carries the address taken from it. The client owns the
 * TContribuyente and passes it in, so it can reuse one object for several lookups or keep one for
 * each taxpayer. Data enters a taxpayer through asignar alone; its COM members only read, apart
 * from Reset, which empties it.
 */
#pragma once

#include "einvoice-server/padronservice.h"
#include "einvoice-server/tconsulta.h"
#include "einvoice-server/tributellib.h"
#include "platform/com/dualobject.h"

namespace tributel {

// A taxpayer's fiscal address: a copy, valid after its taxpayer is looked up again or released.
class TDomicilio final : public platform::com::DualObject<IDomicilio, TDomicilio>
{
public:
    explicit TDomicilio(padron::DomicilioType d = {});

    static const platform::com::DispatchTable<IDomicilio> &dispatchTable();
    static QString progId();

    HRESULT get_Direccion(QString *Value) override;
    HRESULT get_Localidad(QString *Value) override;
    HRESULT get_CodPostal(QString *Value) override;
    HRESULT get_IdProvincia(std::int32_t *Value) override;
    HRESULT get_DescripcionProvincia(QString *Value) override;

private:
    padron::DomicilioType m_d;
};

// One taxpayer (coclass Contribuyente), filled by TwsPadron::ConsultarCUIT.
class TContribuyente final : public platform::com::DualObject<IContribuyente, TContribuyente>
{
public:
    static const platform::com::DispatchTable<IContribuyente> &dispatchTable();
    static QString progId();

    HRESULT get_CUIT(double *Value) override;
    HRESULT get_TipoPersona(QString *Value) override;
    HRESULT get_TipoClave(QString *Value) override;
    HRESULT get_EstadoClave(QString *Value) override;
    HRESULT get_Nombre(QString *Value) override;
    HRESULT get_Apellido(QString *Value) override;
    HRESULT get_RazonSocial(QString *Value) override;
    // Returns a new object with a reference that the caller must release.
    HRESULT get_Domicilio(IDomicilio **Value) override;
    HRESULT get_TipoDocumento(QString *Value) override;
    HRESULT get_NumeroDocumento(QString *Value) override;
    HRESULT get_FechaInscripcion(QString *Value) override;
    HRESULT get_FechaContratoSocial(QString *Value) override;
    HRESULT get_MesCierre(std::int32_t *Value) override;
    HRESULT get_IdActividadPrincipal(double *Value) override;
    HRESULT get_DescripcionActividadPrincipal(QString *Value) override;
    HRESULT get_ActividadesCount(std::int32_t *Value) override;
    // Indice counts from 0 to ActividadesCount minus 1; outside that range the text is empty.
    // Impuesto follows the same rule with ImpuestosCount.
    HRESULT get_Actividad(std::int32_t Indice, QString *Value) override;
    HRESULT get_ImpuestosCount(std::int32_t *Value) override;
    HRESULT get_Impuesto(std::int32_t Indice, QString *Value) override;
    HRESULT get_CondicionIVA(QString *Value) override;
    HRESULT get_CategoriaMonotributo(QString *Value) override;
    HRESULT get_ErrorConstancia(QString *Value) override;
    HRESULT get_Consultado(VariantBool *Value) override;
    HRESULT get_FechaConsulta(QString *Value) override;
    HRESULT Reset() override;

    // Not part of IContribuyente, so COM clients cannot reach it; ConsultarCUIT has to cast its
    // argument to this class to call it.
    void asignar(const padron::GetPersonaResponse &r);

private:
    padron::PersonaType m_p;
    QString m_errorConstancia;
    QString m_fechaConsulta;
    // Also false after a refused lookup, since ConsultarCUIT clears the object before asking.
    bool m_consultado = false;
};

// The taxpayer registry (coclass wsPadron).
class TwsPadron final : public platform::com::DualObject<IwsPadron, TwsPadron>
{
public:
    TwsPadron();

    static const platform::com::DispatchTable<IwsPadron> &dispatchTable();
    static QString progId();

    // Contribuyente must be a TContribuyente created beforehand; null or a foreign implementation
    // is rejected with E_INVALIDARG.
    HRESULT ConsultarCUIT(
        double CUIT, IContribuyente *Contribuyente, VariantBool *Resultado) override;
    HRESULT get_ErrorCode(std::int32_t *Value) override;
    HRESULT get_ErrorDesc(QString *Value) override;
    HRESULT login(
        const QString &Certificado, const QString &ClavePrivada, VariantBool *Resultado) override;
    HRESULT get_CUIT(double *Value) override;
    HRESULT put_CUIT(double Value) override;
    HRESULT get_DatosCompletos(VariantBool *Value) override;
    HRESULT put_DatosCompletos(VariantBool Value) override;
    HRESULT get_URL(QString *Value) override;
    HRESULT put_URL(const QString &Value) override;
    HRESULT get_XMLResponse(QString *Value) override;

    // The service name of its login ticket.
    static QString servicioLogin();

private:
    TConsulta m;
    // Goes out with each lookup, so a change affects the next ConsultarCUIT and not a taxpayer
    // already filled.
    bool FDatosCompletos = false;
    // Written by the onResponse callback set in the constructor, not by ConsultarCUIT itself, so
    // it can hold an answer that was refused.
    QString FXMLResponse;
};

} // namespace tributel
