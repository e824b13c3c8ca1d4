-- Renglones de los comprobantes de inventario
DROP TABLE IF EXISTS `InvetarioDetalle`;
CREATE TABLE `InvetarioDetalle` (
  `Id_InventDet` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_CompInventario` BIGINT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `CodigoArt` CHAR(10) DEFAULT NULL,
  `Rubro` MEDIUMINT DEFAULT NULL,
  `Id_Deposito` INT DEFAULT NULL,
  `Stock` DECIMAL(20,9) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_InventDet`),
  KEY `Inx2` (`Id_CompInventario`, `Estado`),
  KEY `Inx3` (`Id_Articulo`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
