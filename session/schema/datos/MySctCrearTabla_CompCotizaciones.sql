-- Cotizaciones de divisas aplicadas a un comprobante
DROP TABLE IF EXISTS `ComprobantesCotizaciones`;
CREATE TABLE `ComprobantesCotizaciones` (
  `Id_CompCotizacion` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT NULL,
  `Cotizacion` DECIMAL(20,9) NOT NULL DEFAULT 1,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_CompCotizacion`),
  KEY `Inx2` (`Id_Comprobante`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
