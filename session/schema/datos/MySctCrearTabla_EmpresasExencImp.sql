-- Exenciones de una empresa a los regímenes de percepción o retención de la entidad
DROP TABLE IF EXISTS `Empresas_ExencionesImp`;
CREATE TABLE `Empresas_ExencionesImp` (
  `Id_EmpExImp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Id_AgentePercRet` SMALLINT DEFAULT NULL,
  `FechaAlta` DATE DEFAULT NULL,
  `FechaHasta` DATE DEFAULT NULL,
  `CrtFileName` VARCHAR(80) DEFAULT NULL,
  `CrtFileBin` LONGBLOB,
  `Id_Usuario` INT DEFAULT NULL,
  `FechaUpd` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EmpExImp`),
  KEY `Inx2` (`Id_Empresa`, `Id_AgentePercRet`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
