-- Medios de pago de cada cobro o pago.
DROP TABLE IF EXISTS ComprobantesFormaPagoDetalle;
CREATE TABLE ComprobantesFormaPagoDetalle (
  Id_CompFormaPagoDet BIGINT NOT NULL AUTO_INCREMENT,
  Id_Comprobante BIGINT,
  Tipo SMALLINT,
  Fecha DATE,
  ModoPago TINYINT UNSIGNED,
  Importe DECIMAL(20,9) NOT NULL DEFAULT 0,
  Divisa CHAR(1) DEFAULT 'P',
  Cotizacion DECIMAL(20,9) NOT NULL DEFAULT 1,
  Id_ComprobanteModoPago BIGINT,
  TipoCompModoPago SMALLINT,
  Id_EmpresaModoPago BIGINT,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_CompFormaPagoDet),
  KEY Inx2 (Id_Comprobante, Estado),
  KEY Inx3 (Id_ComprobanteModoPago)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
