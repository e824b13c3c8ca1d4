-- IVA de un comprobante, un renglón por alícuota
DROP TABLE IF EXISTS `ComprobantesTasasIva`;
CREATE TABLE `ComprobantesTasasIva` (
  `Id_CompTasasIVA` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Id_TasaIVA` TINYINT UNSIGNED DEFAULT NULL,
  `PorcIVA` DECIMAL(5,2) DEFAULT NULL,
  `BaseImp` DECIMAL(20,9) DEFAULT NULL,
  `ImpNoGrabado` DECIMAL(20,9) DEFAULT NULL,
  `ImporteIVA` DECIMAL(20,9) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_CompTasasIVA`),
  KEY `Inx2` (`Id_Comprobante`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
