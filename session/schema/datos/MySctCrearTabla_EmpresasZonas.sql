-- Zonas de una empresa
DROP TABLE IF EXISTS `Empresas_Zonas`;
CREATE TABLE `Empresas_Zonas` (
  `Id_EmpZona` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Id_Zona` BIGINT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_EmpZona`),
  KEY `Inx2` (`Id_Empresa`, `Id_Zona`, `Estado`),
  KEY `Inx3` (`Id_Zona`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
